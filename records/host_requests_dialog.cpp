// The dialog of the requests hosts sent: "Close File" (1558) with the files to close when a
// host asked for closing, else the message dialog (1560); both count down and end by
// themselves. Requests arriving meanwhile are merged in at the next step.
#include "host_requests_dialog.h"

#include <cstring>
#include <string>

#include "cursor_stack.h"
#include "dialogs.h"
#include "file_record.h"
#include "host_requests.h"
#include "list_control.h"
#include "record_clock.h"
#include "tb_mouse.h"

namespace {

constexpr int16_t kCloseDialog = 1558, kMessageDialog = 1560;
constexpr uint16_t kRequestDialogFlags = 1026;
constexpr int16_t kTextItem = 3, kFileListItem = 6, kMessageHeadingItem = 2, kIconItem = 5;
constexpr int16_t kCautionIcon = 2;
constexpr uint32_t kTicksPerSecond = 60;
constexpr int32_t kCountEvery = 5;

int32_t gShownSeconds = -1;

void NumberText(int32_t n, Str255 text) {
  const std::string digits = std::to_string(n);
  text[0] = uint8_t(digits.size());
  std::memcpy(text + 1, digits.data(), digits.size());
}

int32_t SecondsLeft() {
  const int32_t ticks = int32_t(HostRequests->deadline - RecordLayerTicks());
  return ticks <= 0 ? 0 : (ticks + int32_t(kTicksPerSecond) - 1) / int32_t(kTicksPerSecond);
}

void RefreshAt(int32_t left, Boolean showCount);

// Opens the dialog the queue asks for; nil when it cannot be made.
DialogPtr OpenRequestDialog() {
  HostRequestQueue* q = HostRequests;
  const int16_t id = q->closeRequest ? kCloseDialog : kMessageDialog;
  const unsigned char empty[1] = {0};
  Str255 seconds;
  NumberText(HostRequestCloseDelay, seconds);
  ParamText(empty, empty, seconds, empty);
  DialogPtr dialog = GetNewDialog(id, kRequestDialogFlags);
  if (dialog == nullptr) return nullptr;
  q->dialogId = id;
  // The close dialog's combined text scrolls and is read-only (the message dialog's is a
  // static text).
  if (id == kCloseDialog)
    SetEditItemOptions(kTextItem, kEditOptionScrollBar | kEditOptionNoAutoScroll | kEditOptionReadOnly);
  q->listedCount = 0;
  q->textsChanged = 1;
  gShownSeconds = -1;
  if (id == kCloseDialog) {
    Rect bounds{0, 0, 0, 0};
    ListHandle list = ListNew(dialog, &bounds, kFileListItem, 0, 0, 0, kListBarInside, false);
    if (list == nullptr) {
      DisposeDialog(&dialog);
      q->dialogId = 0;
      return nullptr;
    }
    ListSetAdd(ListPtr(list)->options, kListKeepsRows);  // the rows hold their names
    InstallListItem(kFileListItem, list);
    q->fileList = list;
  } else {
    SetAlertIconItem(kIconItem, kCautionIcon);
  }
  q->deadline = RecordLayerTicks() + uint32_t(HostRequestCloseDelay) * kTicksPerSecond;
  RefreshAt(HostRequestCloseDelay, true);
  ShowDialog(dialog);
  return dialog;
}

void CloseRequestDialog(DialogPtr* dialog) {
  HostRequestQueue* q = HostRequests;
  if (q->fileList != nullptr) {
    ListHandle list = static_cast<ListHandle>(q->fileList);
    ListDispose(&list);
    q->fileList = nullptr;
  }
  DisposeDialog(dialog);
  q->dialogId = 0;
}

}  // namespace

namespace {

// The refresh with the seconds left as the modal loop read them.
void RefreshAt(int32_t left, Boolean showCount) {
  HostRequestQueue* q = HostRequests;
  if (q == nullptr || q->dialogId == 0) return;
  Str255 p0, p1, p2, p3;
  GetParamTexts(p0, p1, p2, p3);
  Boolean redraw = false;
  if (showCount && left != gShownSeconds) {
    gShownSeconds = left;
    NumberText(left, p2);
    redraw = true;
  }
  if (q->textsChanged) {
    q->textsChanged = 0;
    if (q->dialogId == kMessageDialog) {
      const HostRequestMessage& newest = q->messages[0];
      SetIText(kTextItem, newest.text);
      std::memcpy(p0, newest.sender, size_t(newest.sender[0]) + 1);
      redraw = true;
    } else {
      Str255 text;
      CombinedRequestText(text);
      SetIText(kTextItem, text);
    }
  }
  if (redraw) ParamTextRedraw(p0, p1, p2, p3);
  if (q->dialogId == kCloseDialog && q->fileList != nullptr && q->listedCount < q->fileCount) {
    ListHandle list = static_cast<ListHandle>(q->fileList);
    for (; q->listedCount < q->fileCount; ++q->listedCount) {
      const int32_t row = q->listedCount;
      if (!ListAddRows(list, -1, 1)) break;
      ListSetRowText(list, row, q->files[row]->spec.name);
    }
    ListDraw(list);
  }
}

}  // namespace

void RefreshRequestDialog(Boolean showCount) {
  if (HostRequests != nullptr && HostRequests->dialogId != 0) RefreshAt(SecondsLeft(), showCount);
}

void HostRequestsDialog() {
  if (HostRequests == nullptr || HostRequests->dialogId != 0) return;
  PushCursor(kArrowCursor);
  int16_t last = 0;
  int16_t lastDialog = 0;
  DialogPtr dialog = OpenRequestDialog();
  while (dialog != nullptr) {
    int16_t item = 0;
    if (ModalDialogStep(dialog, nullptr, &item)) {
      if (item == 1 || (item == 2 && HostRequests->dialogId == kCloseDialog)) {
        last = item;
        break;
      }
    } else {
      Delay(1, nullptr);  // nothing to do until the next tick
    }
    // A close request arrived while only a message was shown: the close dialog instead.
    if (HostRequests->dialogId == kMessageDialog && HostRequests->closeRequest) {
      CloseRequestDialog(&dialog);
      dialog = OpenRequestDialog();
      continue;
    }
    const int32_t left = SecondsLeft();
    if (left <= 0) {
      last = 1;  // the countdown presses the first button
      break;
    }
    RefreshAt(left, left % kCountEvery == 0);
  }
  if (dialog != nullptr) {
    lastDialog = HostRequests->dialogId;
    CloseRequestDialog(&dialog);
  }
  PopCursor();
  const Boolean cancelled = lastDialog == kCloseDialog && last == 2;
  FinishHostRequests(HostRequests->closeRequest && !cancelled);
}

void InstallHostRequestsDialog() { SetHostRequestsDialog(HostRequestsDialog); }
