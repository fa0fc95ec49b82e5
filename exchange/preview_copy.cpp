// Copy in Preview: the current page's picture onto the clipboard as a metafile picture.
#include "container_conversion.h"
#include "edit_commands.h"
#include "error_alerts.h"
#include "preview_pages.h"
#include "preview_picture_cache.h"
#include "preview_state.h"
#include "tb_pictures.h"
#include "tb_scrap_pictures.h"
#include "undo.h"

// Draws the current preview page, then takes its picture from the page cache, converts it to a
// metafile picture and puts that on the clipboard. Without a preview state or a cached picture it
// returns quietly; a failed conversion or clipboard write shows an alert and sets the undo kind to
// 0.
void CopyPreviewPage(FileRecord* file) {
  const PreviewState* state = PreviewStateOf(file);
  if (state == nullptr) return;
  const int32_t page = state->currentPage;
  DrawPreviewPage(file, page, 1);
  if (!CacheHolds(file, page) || PreviewPageCache().picture == nullptr) return;
  Handle metaPicture = nullptr;
  bool ok = ML_PictureToPicMeta(PreviewPageCache().picture, &metaPicture) == noErr;
  ok = ok && PutMetaPictOnScrap(metaPicture);
  if (metaPicture != nullptr) ML_KillPicMeta(metaPicture);
  if (!ok) {
    ShowErrorAlert(2);
    SetUndoKind(file, 0);
  }
}
