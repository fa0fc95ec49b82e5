// An active container's movie and in-place object around a scroll of its window.
#include "container_input.h"
#include "container_services.h"
#include "edit_session.h"
#include "file_record.h"
#include "port_stack.h"
#include "tb_ports.h"
#include "tb_system.h"
#include "tb_window_record.h"

namespace {
bool ContainerActiveIn(const FileRecord* window) {
  return window != nullptr && window == EditOwner && EditKind == kEditKindField &&
         EditActivity == kEditContainer;
}
}  // namespace

void HideActiveMovieController(FileRecord* window) {
  if (!ContainerActiveIn(window) || !(Edit.flags & kEditMovieController)) return;
  // The playing flag stays: it tells the restore to start the movie again.
  if (Edit.flags & kEditMoviePlaying) PauseContainerMovie();
  ShowContainerMovieController(0);
}

void RestoreActiveObjectAfterScroll(FileRecord* window) {
  if (!ContainerActiveIn(window)) return;
  if (Edit.flags & kEditMovieController) {
    PlaceContainerMovie(&Edit.frame);
    ShowContainerMovieController(1);
    if (Edit.flags & kEditMoviePlaying) StartContainerMovie();
  }
  if ((Edit.flags & kEditOleLoaded) && (Edit.flags & kEditOleInPlace)) {
    ZtOleUpdateIPObjectRects(window);
    // The object drew itself where it was: the content is erased and drawn again.
    if (window->window != nullptr) {
      GrafPtr port = nullptr;
      GetCurrentPort(&port);
      if (port != nullptr) ML_EraseRect(port, &window->areaRect);
      ML_InvalRect(window->window->window, &window->areaRect);
    }
  }
}
