/*
 * Draws a layout's parts and objects into the current port, for the screen, for print, or just to
 * measure them. BeginLayoutDrawing takes the file's object list and sets up the shared Renderer
 * state, and EndLayoutDrawing gives both back, so DrawLayoutPart works only between the two. A
 * part fills its background, then hands its listed objects to DrawLayoutObject, which copies one
 * into Renderer.object, shifts it and draws it by type. The draw options steer each step: a
 * measuring pass records bounds and unused space instead of drawing, and a sliding pass moves
 * objects before they are drawn.
 */
#include "layout_renderer.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "colors.h"
#include "document_tables.h"
#include "draw_options.h"
#include "draw_primitives.h"
#include "exchange_drawing.h"
#include "field_geometry.h"
#include "geometry.h"
#include "layout_mode_services.h"
#include "layout_parts.h"
#include "layout_services.h"
#include "layout_text.h"
#include "layout_window_state.h"
#include "layout_object_cache.h"
#include "object_records.h"
#include "pending_services.h"
#include "renderer_state.h"
#include "shared_text_edit.h"
#include "slide_lists.h"
#include "tb_memory.h"
#include "text_format_font.h"
#include "text_symbols.h"
#include "zoom.h"

namespace {

// Kept below the int16_t limit of 32767, so that a capped edge can still be moved by a few pixels
// without wrapping.
constexpr int16_t kCoordinateCap = 32000;
constexpr int16_t kPartBackgroundWidth = 8000;
// A text object takes the part's fill when its part-fill bit is set and its own-fill bit is clear.
constexpr uint16_t kFormatPartFill = 0x0004, kFormatOwnFill = 0x0400, kFormatGraphicFlag = 0x0002;
// The second value is a mask: one of the four low option bits is enough to send a text through the
// styled record.
constexpr uint16_t kTextSizeToText = 0x0020, kTextFastPathOff = 0x000F;
constexpr uint8_t kEditKindText = 1;
constexpr int16_t kSlideLeftMask = 522, kSlideLeftImage = 520, kSlideUpMask = 523,
                  kSlideUpImage = 521;
// Windows raster operations, used as a pair. The first turns the target white where the mask is
// black and leaves it alone where the mask is white; the second then ANDs the image into the
// whitened place.
constexpr uint32_t kMergePaint = 0x00BB0226, kSourceAnd = 0x008800C6;

GrafPtr Port() { return CurrentPort; }

// Pen widths are stored in an unsigned byte but carry a sign: 0xFF reads as -1. DrawGraphic passes
// the sign on when it fits the frame to the zoom.
int8_t SignedWidth(uint8_t width) { return int8_t(width); }

bool Slides(const LayoutObject& o) { return o.optionFlags & (kFormatSlideUp | kFormatSlideLeft); }

// The style record of the current object, with plain defaults where it has none stored.
void ReadStyle(unsigned char* style, int size) {
  std::memset(style, 0, size_t(size));
  TextFormat defaults = {};
  defaults.font = 0;
  defaults.size = GetInterfaceFonts()->textSize;
  // Left must be set outright: DrawTextObject takes flags with no alignment bit as fully
  // justified.
  defaults.flags = kAlignLeft;
  std::memcpy(style, &defaults, sizeof defaults);
  if (size > kStylePen) {
    style[kStylePen] = kTransparentPattern;
    style[kStyleFill] = kTransparentPattern;
    style[kStyleBaseline] = kTransparentPattern;
  }
  // Read last, so that a stored style overwrites the defaults laid down above.
  ReadObjectStyle(style, &Renderer.object, CurrentLayoutSlot());
}

// The text format of a style record, its size zoomed and made the port's font.
TextFormat UseStyleFont(const unsigned char* style) {
  // Works on a copy, so the style record keeps its unzoomed size. The caller needs the returned
  // format for the ascent, flags and colour.
  TextFormat f;
  std::memcpy(&f, style, sizeof f);
  f.size = int16_t(ZoomValue(f.size));
  UseTextFormatFont(CurrentFile, &f);
  return f;
}

// The rectangle grows by 2 and the pen is 2 thick, so the frame lies just outside the object: with
// left at 10 it covers columns 8 and 9. In XOR mode a second call with the same rectangle erases
// the frame.
void FrameObjectBounds(const Rect* zoomed) {
  Rect r = *zoomed;
  r.left = int16_t(r.left - 2), r.top = int16_t(r.top - 2);
  r.right = int16_t(r.right + 2), r.bottom = int16_t(r.bottom + 2);
  ML_PenSize(Port(), 2, 2);
  ML_PenMode(Port(), kPatXor);
  SetPenPatternByIndex(7);
  ML_ForeColor(Port(), kOldBlack);
  ML_FrameRect(Port(), &r);
  ML_PenNormal(Port());
}

void DrawSlideMarks(const Rect* zoomed) {
  const LayoutObject& o = Renderer.object;
  // Fields and texts with merge fields carry their marks on the right and bottom edges, other
  // objects on the left and top.
  bool atFarEdge = o.objectType == kFieldObject ||
                   (o.objectType == kTextObject && (o.text.textOptions & kTextHasMergeFields));
  int16_t up = int16_t(ZoomValue(8)), left = int16_t(ZoomValue(11));
  auto mark = [&](int16_t mask, int16_t image, int16_t h, int16_t v) {
    int16_t width = 0, height = 0;
    if (!ML_GetLibraryBitmapSize(image, &width, &height)) return;
    // The offset from the edge follows the zoom, but the bitmap keeps its own size.
    Rect dst = {int16_t(h - left), int16_t(v - up), int16_t(h - left + width),
                int16_t(v - up + height)};
    ML_DrawLibraryBitmap(Port(), mask, &dst, kMergePaint);
    ML_DrawLibraryBitmap(Port(), image, &dst, kSourceAnd);
  };
  int16_t middleV = int16_t((zoomed->top + zoomed->bottom) / 2);
  int16_t middleH = int16_t((zoomed->left + zoomed->right) / 2);
  if (o.optionFlags & kFormatSlideLeft)
    mark(kSlideLeftMask, kSlideLeftImage, atFarEdge ? zoomed->right : zoomed->left, middleV);
  if (o.optionFlags & kFormatSlideUp)
    mark(kSlideUpMask, kSlideUpImage, middleH, atFarEdge ? zoomed->bottom : zoomed->top);
}

ShapeLook LookOf(const LineFormat& pen, const FillFormat& fill) {
  return {pen.pattern, SignedWidth(pen.width), pen.colour, fill.pattern, fill.reserved,
          fill.colour};
}

void DrawLine(const Rect* layoutBounds) {
  const LayoutObject& o = Renderer.object;
  const LineFormat& pen = o.shape.pen;
  // Leaves before SetObjectPen, so there is no object pen to end.
  if (pen.pattern == kTransparentPattern) return;
  SetObjectPen(SignedWidth(pen.width), pen.pattern, pen.colour);
  DrawLineObject(layoutBounds, o.objectType, SignedWidth(pen.width));
  EndObjectPen();
  ML_BackColor(Port(), kOldWhite);
}

// Draws the frame first, then the container's contents inside it. The rectangle comes by value
// because it is shrunk on the way.
void DrawGraphic(Rect zoomed) {
  const LayoutObject& o = Renderer.object;
  const LineFormat& pen = o.picture.pen;
  if (pen.pattern != kTransparentPattern && pen.width != 0) {
    AdjustFrameRectForZoom(&zoomed, SignedWidth(pen.width) < 0, kRectangleObject);
    SetObjectPen(SignedWidth(pen.width), pen.pattern, pen.colour);
    ML_FrameRect(Port(), &zoomed);
    // The pen's real thickness is read from the port while the object's pen is still set. With a
    // pen of 2, a rectangle from 10 to 100 leaves 12 to 98 for the contents.
    int16_t h = Port()->penSize.h, v = Port()->penSize.v;
    EndObjectPen();
    zoomed.left = int16_t(zoomed.left + h), zoomed.right = int16_t(zoomed.right - h);
    zoomed.top = int16_t(zoomed.top + v), zoomed.bottom = int16_t(zoomed.bottom - v);
  }
  // The object being edited keeps its frame, but its contents are left to the editing.
  if (DrawOption(kDrawSkipEdited) && Renderer.objectIndex == Renderer.editedObjectIndex) return;
  uint16_t flags = 0;
  if (DrawOption(kDrawContainerFlag17)) flags |= 0x01;
  if (DrawOption(kDrawPrinting)) flags |= 0x02;
  if (DrawOption(kDrawContainerFlag21)) flags |= 0x04;
  if (DrawOption(kDrawContainerFlag22)) flags |= 0x08;
  // This bit is inverted: it is set when the object's option is off.
  if (!(o.optionFlags & kFormatGraphicFlag)) flags |= 0x10;
  ContainerDrawing drawing = {zoomed, o.picture.graphicFormat, o.picture.fill.pattern,
                              ColourRef(o.picture.fill.colour), flags};
  DrawContainerValue(flags, &drawing, o.dataKey + 1, o.dataKey[0], CurrentFile, CurrentFile);
}

// Draws a text object in one of two ways. Plain text in a single format is drawn as one string;
// text with special options, paragraph styles, vertical alignment, or a place across a print
// band's edge goes through the shared DrawingTextRecord. Both ways share the fill, measuring and
// frame steps between loading and drawing.
void DrawTextObject(const Rect* layoutBounds, Rect zoomed) {
  LayoutObject& o = Renderer.object;
  unsigned char style[kTextStyleLongSize];
  ReadStyle(style, kTextStyleLongSize);
  TextFormat f = UseStyleFont(style);
  int16_t pixel = int16_t(ZoomValue(1));
  Rect textRect = {int16_t(zoomed.left + pixel), int16_t(zoomed.top + pixel),
                   int16_t(zoomed.right - pixel), int16_t(zoomed.bottom - pixel)};
  bool fast = !(o.text.textOptions & kTextFastPathOff) &&
              !(f.flags & (kOwnParagraphStyle | kVerticallyCentred | kBottomAligned)) &&
              !CrossesPrintBand(&textRect);
  FieldValue stored = {};
  stored.data = NewHandle(0);
  if (stored.data) ReadObjectText(&stored, &o, CurrentLayoutSlot(), CurrentFile);
  // Taken after the read, since a handle's block can move when it grows. Without a handle the
  // length stays 0 and the text is empty.
  const unsigned char* bytes = stored.data ? reinterpret_cast<unsigned char*>(*stored.data) : nullptr;
  Str255 line = {0};
  QTEHandle styled = DrawingTextRecord;
  if (fast) {
    line[0] = uint8_t(std::min<int32_t>(255, stored.length));
    if (line[0]) std::memcpy(line + 1, bytes, line[0]);
  } else {
    LoadLayoutText(styled, CurrentFile, bytes, stored.length, &f, &textRect);
    if (o.text.textOptions & kTextHasMergeFields)
      ExpandTextSymbols(CurrentFile, styled, DrawOption(kDrawFieldNames), true);
  }
  // From here on the text comes from line or the styled record; bytes must not be used again.
  DisposeFieldValue(&stored);
  if (stored.data) DisposeHandle(stored.data);
  bool sized = !fast && (o.text.textOptions & kTextSizeToText);
  // The frame follows the text's real extent, one zoomed pixel outside it: a view from 101 to 350
  // gives a frame from 100 to 351 at full size. Right and bottom are capped because long text can
  // run far.
  if (sized) {
    QTERecalBounds(styled, true);
    QTEGetViewRect(styled, &textRect);
    zoomed = {int16_t(textRect.left - pixel), int16_t(textRect.top - pixel),
              CapCoordinate(textRect.right + pixel), CapCoordinate(textRect.bottom + pixel)};
  }
  // Copies, so that the part's fill and the helper frame below do not change the object.
  LineFormat pen = o.text.pen;
  FillFormat fill = o.text.fill;
  if (DrawOption(kDrawScreenPartFill) && (o.optionFlags & kFormatPartFill) &&
      !(o.optionFlags & kFormatOwnFill)) {
    fill.pattern = Renderer.partFillPattern;
    fill.colour = Renderer.partFillColour;
  }
  // SlideStep lets just sliding texts come this far when measuring. Merge fields can expand to
  // less than the object's room, so their unused width and height are recorded; other texts record
  // none.
  if (DrawOption(kDrawMeasuring)) {
    int16_t unusedWidth = 0, unusedHeight = 0;
    if (o.text.textOptions & kTextHasMergeFields) {
      SlackText slack = {fast ? nullptr : styled, line, &f};
      MeasureTextSlack(layoutBounds, &slack, 1, &unusedWidth, &unusedHeight);
    }
    RecordDrawnObject(layoutBounds, unusedWidth, 0, 1, unusedHeight, 0);
    return;
  }
  // Texts without a visible pen get a black hairline, so that their extent can be seen. This comes
  // after measuring and does not affect it.
  if (DrawOption(kDrawTextFrames) && (pen.width == 0 || pen.pattern == kTransparentPattern)) {
    pen.width = kHairlineWidth;
    pen.pattern = kSolidPattern;
    pen.colour = {0, 0, 0, 0};
  }
  ShapeLook look = LookOf(pen, fill);
  uint8_t shape = (o.text.textOptions & kTextRoundedFrame) ? kRoundRectObject : kRectangleObject;
  Rect frameBounds = *layoutBounds;
  DrawShape(shape, &frameBounds, zoomed, &look);
  if (fast) {
    if (line[0]) {
      SetDrawingColor(ColourRef(f.colour), kSolidPattern);
      // Tested in this order, so centre wins over right and right over left; with none of the bits
      // the line is fully justified.
      int16_t just = (f.flags & kAlignCentre)  ? kJustCenter
                     : (f.flags & kAlignRight) ? kJustRight
                     : (f.flags & kAlignLeft)  ? kJustLeft
                                               : kJustFull;
      // The string is placed by its baseline, hence the ascent added to the top.
      HTBDrawStringPtr(Port(), line + 1, line[0], int16_t(textRect.left + 1),
                       int16_t(textRect.top + f.ascent), int16_t(textRect.right - textRect.left - 1),
                       just);
    }
  } else {
    if (sized && CurrentFile->mode != kLayoutMode)
      WidenLayoutTextView(styled, textRect.bottom - textRect.top);
    DrawLayoutText(styled, &textRect, !DrawOption(kDrawNoCulling));
  }
  ML_BackColor(Port(), kOldWhite);
  ML_TextFace(Port(), 0);
}

// Whether the current object is recorded only (measuring) or moved (sliding) before drawing;
// true when nothing more is to be drawn.
bool SlideStep(Rect* layoutBounds, Rect* zoomed) {
  const LayoutObject& o = Renderer.object;
  // A range test: it relies on the picture, line and shape types being numbered together.
  bool shape = o.objectType >= kPictureObject && o.objectType <= kOvalObject;
  if (DrawOption(kDrawMeasuring)) {
    // These have no unused space of their own, so they are recorded with none and are finished.
    // Sliding texts and portals return false and go on to their own drawing functions.
    if (shape || !Slides(o)) {
      RecordDrawnObject(layoutBounds, 0, 0, 1, 0, 0);
      return true;
    }
    return false;
  }
  if (DrawOption(kDrawSliding)) {
    // The moved bounds are also written back to Renderer.object, so that code reading the object
    // instead of the parameters sees the same place.
    ApplySlide(layoutBounds, 1);
    *zoomed = *layoutBounds;
    ZoomRect(zoomed);
    Renderer.object.bounds = *layoutBounds;
  }
  return false;
}

void ResetPen() {
  ML_PenNormal(Port());
  ML_ForeColor(Port(), kOldBlack);
  ML_TextFace(Port(), 0);
}

}  // namespace

// A value past the cap on either side becomes +32000, so the sign does not survive: 40000 and
// -40000 give the same result.
int16_t CapCoordinate(int32_t v) {
  if (v > kCoordinateCap || v < -kCoordinateCap) return kCoordinateCap;
  return int16_t(v);
}

// True when the rectangle straddles the band's top or bottom edge; touching an edge does not
// count. For a band from 100 to 400, a rectangle from 390 to 410 crosses and one from 380 to 400
// does not. Without a band the answer is false.
Boolean CrossesPrintBand(const Rect* r) {
  if (Renderer.bandHeight <= 0) return false;
  int32_t top = Renderer.bandTop, bottom = Renderer.bandTop + Renderer.bandHeight;
  return (r->top < top && r->bottom > top) || (r->top < bottom && r->bottom > bottom);
}

Boolean RectMeetsVisibleRegion(const Rect* r) {
  RgnHandle rgn = ML_NewRgn();
  // When no region can be made, the object counts as visible: drawing too much is better than
  // leaving it out.
  if (!rgn) return true;
  ML_RectRgn(rgn, r);
  ML_SectRgn(rgn, Port()->clipRgn, rgn);
  bool meets = !ML_EmptyRgn(rgn);
  ML_DisposeRgn(rgn);
  return meets;
}

int16_t CurrentLayoutSlot() {
  return CurrentFile ? LayoutStateOf(CurrentFile)->layoutSlot : kNoCacheSlot;
}

// Starts a drawing pass; the draw options, CurrentFile and CurrentPort must be set before. Passes
// do not nest: a second call before EndLayoutDrawing returns false. A true result must be matched
// by EndLayoutDrawing; after false nothing is held.
Boolean BeginLayoutDrawing() {
  if (Renderer.objects != nullptr || CurrentFile == nullptr || CurrentPort == nullptr)
    return false;
  Handle objects = nullptr;
  int16_t count = 0;
  if (!AcquireLayoutObjects(CurrentFile, &objects, &count)) return false;
  if (DrawOption(kDrawPrinting) && !ResetDrawnObjects(true)) {
    ReleaseLayoutObjects(CurrentFile, &objects);
    return false;
  }
  if (Renderer.penComment) DisposeHandle(Renderer.penComment);
  Renderer.penComment = nullptr;
  ResetRendererObjectState();
  // Printing is tested first, so it gives mode 0 even with sample data on or a text being edited
  // in this file.
  if (DrawOption(kDrawPrinting))
    DrawMode = 0;
  else if (DrawOption(kDrawSampleData) || (EditOwner == CurrentFile && EditKind == kEditKindText))
    DrawMode = 2;
  else
    DrawMode = 1;
  // The edit owner's read hook is off during the pass. The file is remembered with the hook, so
  // that it returns to the same file even if EditOwner changes meanwhile.
  Renderer.hookFile = EditOwner;
  Renderer.savedReadHook = nullptr;
  if (EditOwner) {
    Renderer.savedReadHook = EditOwner->readHook;
    EditOwner->readHook = nullptr;
  }
  Renderer.objects = objects;
  Renderer.objectCount = count;
  return true;
}

// Does nothing when no pass is open. CurrentFile and the printing option must be as they were at
// the start, since they decide what is released and whether the drawn-object records are disposed
// of.
void EndLayoutDrawing() {
  if (Renderer.objects == nullptr) return;
  if (DrawOption(kDrawPrinting)) DisposeDrawnObjects();
  if (Renderer.penComment) EndObjectPen();
  ReleaseLayoutObjects(CurrentFile, &Renderer.objects);
  Renderer.objectCount = 0;
  if (Renderer.hookFile) Renderer.hookFile->readHook = Renderer.savedReadHook;
  Renderer.hookFile = nullptr;
  Renderer.savedReadHook = nullptr;
  DrawMode = 0;
}

void DrawLayoutObject(const LayoutObject* object, int16_t index, int16_t dh, int16_t dv) {
  if (!CurrentFile || !CurrentPort || !object) return;
  // A full copy: shifting or sliding it leaves the file's object list untouched.
  Renderer.object = *object;
  Renderer.objectIndex = index;
  Renderer.offsetH = dh;
  Renderer.offsetV = dv;
  RectOffset(&Renderer.object.bounds, dh, dv);
  if (DrawOption(kDrawOverlay))
    DrawObjectOverlay();
  else
    DrawObjectByType();
}

// Draws one field with another record's cursor, restoring DrawCursor afterwards. It goes straight
// to DrawFieldObject, past the culling, overlay and not-printed checks.
void DrawFieldSample(const LayoutObject* object, int16_t index, int16_t dh, int16_t dv,
                     RecordCursor* cursor, uint16_t) {
  if (!CurrentFile || !CurrentPort || !object) return;
  RecordCursor* saved = DrawCursor;
  DrawCursor = cursor;
  Renderer.object = *object;
  Renderer.objectIndex = index;
  Renderer.offsetH = dh;
  Renderer.offsetV = dv;
  RectOffset(&Renderer.object.bounds, dh, dv);
  DrawFieldObject(false);
  DrawCursor = saved;
}

void DrawObjectByType() {
  LayoutObject& o = Renderer.object;
  // Both forms are carried along: measuring and sliding work in layout units, drawing mostly in
  // zoomed pixels.
  Rect layoutBounds = o.bounds, zoomed = o.bounds;
  ZoomRect(&zoomed);
  if (!DrawOption(kDrawNoCulling)) {
    if (!RectMeetsVisibleRegion(&zoomed)) return;
    if (DrawOption(kDrawSkipEdited) && Renderer.objectIndex == Renderer.editedObjectIndex &&
        EditActivity != 0)
      return;
  }
  bool notPrinted = o.optionFlags & kFormatNotPrinted;
  if (notPrinted && (DrawOption(kDrawMeasuring) || DrawOption(kDrawPrinting))) {
    // An object that does not print takes no room on paper. If it slides, its whole size is
    // recorded as unused: one of 200 by 20 gives up 200 across and 20 down.
    if (DrawOption(kDrawMeasuring) && Slides(o))
      RecordDrawnObject(&layoutBounds, int16_t(layoutBounds.right - layoutBounds.left), 0, 1,
                        int16_t(layoutBounds.bottom - layoutBounds.top), 0);
    return;
  }
  switch (o.objectType) {
    case kFieldObject:
      DrawFieldObject(DrawOption(kDrawMeasuring));
      break;
    case kTextObject:
      if (SlideStep(&layoutBounds, &zoomed)) break;
      DrawTextObject(&layoutBounds, zoomed);
      break;
    case kPictureObject:
      if (SlideStep(&layoutBounds, &zoomed)) break;
      DrawGraphic(zoomed);
      break;
    case kRisingLineObject:
    case kFallingLineObject:
      if (SlideStep(&layoutBounds, &zoomed)) break;
      DrawLine(&layoutBounds);
      break;
    case kRectangleObject:
    case kRoundRectObject:
    case kOvalObject: {
      if (SlideStep(&layoutBounds, &zoomed)) break;
      ShapeLook look = LookOf(o.shape.pen, o.shape.fill);
      DrawShape(o.objectType, &layoutBounds, zoomed, &look);
      break;
    }
    case kPortalObject:
      if (SlideStep(&layoutBounds, &zoomed)) break;
      DrawPortalObject(&layoutBounds, &zoomed);
      break;
    case kGroupEndObject:
      // DrawLayoutPart passes over group ends, so its walk does not reach this case.
      if (DrawOption(kDrawGroupBounds) && o.group.stepCode != 0) FrameObjectBounds(&zoomed);
      break;
    default:
      break;
  }
  if (DrawOption(kDrawMeasuring)) return;
  // The rectangle here includes a slide, but not the fitted size of a text, which DrawTextObject
  // keeps to itself.
  if (notPrinted && DrawOption(kDrawNotPrintedBounds)) FrameObjectBounds(&zoomed);
  if (DrawOption(kDrawSlideMarks) && Slides(o)) DrawSlideMarks(&zoomed);
}

// Draws one part with its top at drawnTop, in unzoomed layout units. A clip, if given, is in
// zoomed pixels and narrows the port's clip for this call.
void DrawLayoutPart(int16_t partIndex, int16_t horizontalOffset, int16_t drawnTop,
                    int16_t verticalScroll, const Rect* clip) {
  PartList* parts = CurrentFile ? PartListOf(CurrentFile) : nullptr;
  if (!parts || !parts->parts || partIndex < 0 || partIndex >= parts->count) return;
  if (Renderer.objects == nullptr) return;
  LayoutPart part = *PartAt(parts, partIndex);
  Renderer.partIndex = partIndex;
  Renderer.partIsBody = part.partType == kPartBody;
  // The records are gathered per part: emptied here, filled by the walk below and worked out by
  // ResolvePartSlides at the end.
  if (DrawOption(kDrawMeasuring)) ResetDrawnObjects(false);
  RgnHandle savedClip = nullptr;
  if (clip) {
    Rect c = *clip;
    // At full size, a clip top of 50, a part drawn at 120 and a scroll of 30 give max(50, 120) -
    // 30 = 90.
    c.top = CapCoordinate(std::max<int32_t>(c.top, ZoomValue(drawnTop)) - ZoomValue(verticalScroll));
    savedClip = ML_NewRgn();
    RgnHandle sect = ML_NewRgn();
    if (savedClip && sect) {
      ML_GetClip(Port(), savedClip);
      ML_RectRgn(sect, &c);
      // Intersected with the existing clip, so the part cannot draw outside what the caller
      // allowed.
      ML_SectRgn(sect, savedClip, sect);
      ML_SetClip(Port(), sect);
    }
    ML_DisposeRgn(sect);
  }
  uint8_t pattern = part.partFill[0];
  ColorValue colour = {part.partFill[2], part.partFill[3], part.partFill[4], 0};
  bool white = colour.red == 0xFF && colour.green == 0xFF && colour.blue == 0xFF;
  if (pattern > kTransparentPattern && !white) {
    // Remembered even when nothing is painted, because texts that take the part's fill read it
    // from here.
    Renderer.partFillPattern = pattern;
    Renderer.partFillColour = colour;
    if (!DrawOption(kDrawOverlay) && !DrawOption(kDrawMeasuring)) {
      int32_t left = ZoomValue(horizontalOffset), right = ZoomValue(horizontalOffset + kPartBackgroundWidth);
      int32_t top = ZoomValue(drawnTop), bottom = ZoomValue(drawnTop + part.partHeight);
      // 8000 units already reach 32000 at four times the size, so the far edges are limited before
      // they are narrowed to int16_t.
      if (right < 0 || right > kCoordinateCap) right = kCoordinateCap;
      if (bottom < 0 || bottom > kCoordinateCap) bottom = kCoordinateCap;
      Rect r = {CapCoordinate(left), CapCoordinate(top), int16_t(right), int16_t(bottom)};
      // Without a clip the fill also covers the empty space below the layout. In list view just
      // the trailing grand summary stretches down, and header and footer each give up one pixel
      // row; otherwise the last part stretches.
      if (!clip) {
        int16_t contentBottom = Port()->portRect.bottom;
        if (Renderer.listView) {
          if (part.partType == kPartHeader) r.bottom = int16_t(r.bottom - 1);
          if (part.partType == kPartFooter) r.top = int16_t(r.top + 1);
          if (part.partType == kPartTrailingGrandSummary) r.bottom = std::max(r.bottom, contentBottom);
        } else if (partIndex == parts->count - 1) {
          r.bottom = std::max(r.bottom, contentBottom);
        }
      }
      Pattern pat;
      GetPatternByIndex(pattern, ColourRef(colour), pat);
      ML_FillRect(Port(), &r, pat);
      ML_ForeColor(Port(), kOldBlack);
      ML_BackColor(Port(), kOldWhite);
    }
  } else {
    // A part without a pattern, or in white, is not painted but counts as solid white for the
    // texts that take its fill.
    Renderer.partFillPattern = kSolidPattern;
    Renderer.partFillColour = {0xFF, 0xFF, 0xFF, 0};
  }
  int16_t count = 0;
  Handle list = part.objectListSlot >= 0 ? GetCachedLayoutObjects(part.objectListSlot, &count) : nullptr;
  // Objects keep their place in the layout: a part that starts at 300 and is drawn at 120 moves
  // them by -180.
  int16_t dv = int16_t(drawnTop - part.partTop);
  for (int16_t i = 0; list && i < count; ++i) {
    // The handle is dereferenced anew on each round, since drawing an object can move memory.
    int16_t index = reinterpret_cast<int16_t*>(*list)[i];
    if (index < 0 || index >= Renderer.objectCount) continue;
    LayoutObject* object = LayoutObjectAt(index, Renderer.objects);
    if (object->objectType == kGroupBeginObject || object->objectType == kGroupEndObject) continue;
    if (object->portalIndex >= 0) continue;  // drawn in its portal's rows
    DrawLayoutObject(object, index, horizontalOffset, dv);
  }
  ResetPen();
  // Must follow the walk, as it needs the records of the whole part. The bottom is given in layout
  // units, without the drawing offset.
  if (DrawOption(kDrawMeasuring)) ResolvePartSlides(int16_t(part.partTop + part.partHeight));
  if (savedClip) {
    ML_SetClip(Port(), savedClip);
    ML_DisposeRgn(savedClip);
  }
}

// Tests only whether the part starts below the clip's bottom; a part lying wholly above the clip
// is still passed on.
void DrawLayoutPartIfVisible(int16_t partIndex, int16_t horizontalOffset, int16_t drawnTop) {
  Rect visible;
  ML_GetRegionBounds(Port()->clipRgn, &visible);
  if (ZoomValue(drawnTop) <= visible.bottom)
    DrawLayoutPart(partIndex, horizontalOffset, drawnTop, 0, nullptr);
}
