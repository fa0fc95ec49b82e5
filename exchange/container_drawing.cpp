// Choosing what a stored container value shows, and drawing its picture (whole, or read
// chunk by chunk while it is drawn), its metafile, its sound picture or a placeholder.
#include "container_drawing.h"

#include <algorithm>
#include <cstring>

#include "container_drawing_services.h"
#include "cursor_stack.h"
#include "document_tables.h"
#include "engine_record_layer.h"
#include "eps_pass_through.h"
#include "exchange_drawing.h"
#include "file_numbers.h"
#include "file_record.h"
#include "file_references.h"
#include "open_files.h"
#include "tb_pict.h"
#include "tb_pictures.h"
#include "tb_resources.h"
#include "tb_winui.h"
#include "zoom.h"

namespace {

// Draws a stored container value into a frame of the current port, picking one representation from
// the parts it holds. The part list is read under the definition class lock, then the choice runs
// from EPS pass-through on PostScript output through metafile, picture and referenced file to the
// sound picture; a placeholder stands in when one of the last four cannot be drawn. Stored,
// imported and sound pictures share one routine that checks the data before painting and can pull
// a large picture through a chunk stream. Natural sizes are zoomed first and then fitted into the
// frame, and clip, procs, pen and font changes are undone afterwards.
constexpr int16_t kContainerTexts = 32;
constexpr int16_t kBadReferenceText = 3, kCouldNotDrawText = 4, kUnknownObjectText = 5;
constexpr int16_t kSoundPicture = 270;
constexpr int32_t kWholePictureLimit = 25000;  // from this size on a picture is streamed
constexpr int32_t kReferenceSize = 16;
constexpr int16_t kLinkPatternList = 128, kLinkPattern = 49;
constexpr int16_t kGrayTextColour = 17;  // COLOR_GRAYTEXT
constexpr int16_t kPlaceholderSize = 12, kPlaceholderInset = 4;
constexpr int16_t kApplicationFont = 1;

GrafPtr Port() { return CurrentPort; }

bool Same(const unsigned char* type, const char* name) { return std::memcmp(type, name, 4) == 0; }

Rect Empty() { return Rect{0, 0, 0, 0}; }

int16_t BE16(const uint8_t* p) { return int16_t((p[0] << 8) | p[1]); }
// Stored order is top, left, bottom, right, while Rect takes left first. The bytes 00 0A 00 14 00
// 6E 00 C8 give left 20, top 10, right 200, bottom 110.
Rect StoredRect(const uint8_t* p) { return Rect{BE16(p + 2), BE16(p), BE16(p + 6), BE16(p + 4)}; }

bool ColourScreen() { return ML_ScreenDepth() > 1; }

// Pattern numbers up to 1 and a white fill colour both count as no fill.
bool Filled(const ContainerDrawing* d) { return d->fillPattern > 1 && d->fillColour != kWhiteRef; }

// The flat metafile's header, in either of its two forms.
struct FlatMetaHeader {
  Rect bounds;
  int32_t mapMode, xExt, yExt;
  int32_t length;
};

bool ReadFlatMetaHeader(const uint8_t* p, int32_t size, FlatMetaHeader* h) {
  if (p == nullptr || size < 18) return false;
  auto le16 = [&](int at) { return int16_t(p[at] | (p[at + 1] << 8)); };
  auto le32 = [&](int at) {
    return int32_t(uint32_t(p[at]) | (uint32_t(p[at + 1]) << 8) | (uint32_t(p[at + 2]) << 16) |
                   (uint32_t(p[at + 3]) << 24));
  };
  h->bounds = Rect{le16(0), le16(2), le16(4), le16(6)};
  // Signature bytes 4C 4A are trusted only when all 24 bytes are there. The length stored here
  // tells the caller where the metafile bits begin, so it must match the form that was read.
  if (size >= 24 && p[10] == 0x4C && p[11] == 0x4A) {
    h->mapMode = le32(12), h->xExt = le32(16), h->yExt = le32(20), h->length = 24;
  } else {
    h->mapMode = le16(12), h->xExt = le16(14), h->yExt = le16(16), h->length = 18;
  }
  return true;
}

// Clips the port to the frame within its clip, and gives the old clip back.
class FrameClip {
 public:
  explicit FrameClip(const Rect& frame) : saved_(ML_NewRgn()) {
    RgnHandle in = ML_NewRgn();
    if (saved_ && in) {
      ML_GetClip(Port(), saved_);
      ML_RectRgn(in, &frame);
      // Intersecting with the old clip keeps the drawing inside what the caller had already
      // clipped, not just inside the frame.
      ML_SectRgn(in, saved_, in);
      ML_SetClip(Port(), in);
    }
    ML_DisposeRgn(in);
  }
  ~FrameClip() {
    if (saved_) ML_SetClip(Port(), saved_);
    ML_DisposeRgn(saved_);
  }
  // A copy would restore the clip and dispose of the same region twice.
  FrameClip(const FrameClip&) = delete;
  FrameClip& operator=(const FrameClip&) = delete;

 private:
  RgnHandle saved_;
};

// The stored 'PICT' part read chunk by chunk: the reader of a streamed picture.
struct PictureStream {
  FileNumber chunks = kNoFileNumber;
  uint8_t buffer[kMaxRecordData];
  int16_t length = 0;
  int16_t position = 0;
};

// Fills a request across chunk borders: with 10 bytes left in the buffer and 25 wanted, it copies
// 10, loads the next chunk and copies 15. When the chunks run out it returns 0, and out may then
// be partly written.
Boolean ReadStreamed(PictureStream* s, void* out, int32_t count) {
  auto* to = static_cast<uint8_t*>(out);
  while (count > 0) {
    if (s->position >= s->length) {
      unsigned char key[256];
      // Cleared before the read so that a failed read leaves an empty buffer rather than old bytes
      // to be served again.
      s->length = 0;
      s->position = 0;
      if (!DbNextData(s->chunks, key, s->buffer, &s->length) || s->length <= 0) return 0;
    }
    const int32_t step = std::min<int32_t>(count, s->length - s->position);
    std::memcpy(to, s->buffer + s->position, size_t(step));
    to += step;
    s->position = int16_t(s->position + step);
    count -= step;
  }
  return 1;
}

// The first chunk of the stored picture into a new handle, the stream placed after the size
// word and frame.
Handle FirstChunk(PictureStream* s) {
  unsigned char key[256];
  // Rewinding makes this callable again on the same stream, which DrawPictureHandle relies on for
  // its second pass.
  DbRewind(s->chunks);
  s->length = 0;
  // Ten bytes are the size word (2) and the frame (8). A shorter first chunk could not supply the
  // frame, and the stream position set next would lie beyond the data.
  if (!DbNextData(s->chunks, key, s->buffer, &s->length) || s->length < 10) return nullptr;
  s->position = 10;
  Handle h = nullptr;
  // The handle gets the whole first chunk, but its picture data after byte 10 is also still in the
  // buffer, from where the read hook delivers it.
  if (PtrToHand(s->buffer, &h, s->length) != noErr) return nullptr;
  return h;
}

struct HookState {
  const ContainerDrawing* drawing;
  bool eps;
  bool colourScreen;
  PictureStream* stream;
};

void ColourHook(void* refCon, PictBitsState* bits) {
  const auto* h = static_cast<const HookState*>(refCon);
  const ContainerDrawing* d = h->drawing;
  // Over a fill, copy mode (0) becomes or mode (1), so the white pixels of a bitmap let the fill
  // show through. Pictures that come with EPS keep their mode.
  if (bits->mode == 0 && Filled(d) && !h->eps) bits->mode = 1;
  // Colourising needs a colour screen, a fill and the format flag together; the fill colour then
  // becomes the foreground on a white background.
  if (h->colourScreen && Filled(d) && (d->graphicFormat & kFormatColourise)) {
    ColorRefToRGBColor(d->fillColour, &bits->fore);
    bits->back = RGBColor{0xFFFF, 0xFFFF, 0xFFFF};
    bits->colourise = 1;
  }
}

Boolean HookRead(void* refCon, void* out, int32_t count) {
  return ReadStreamed(static_cast<HookState*>(refCon)->stream, out, count);
}

void FillFrame(const ContainerDrawing* d) {
  if (!Filled(d)) return;
  Pattern pattern;
  GetPatternByIndex(d->fillPattern, d->fillColour, pattern);
  ML_FillRect(Port(), &d->rect, pattern);
  ML_BackColor(Port(), kOldWhite);
}

// A picture handle (whole, or its first chunk with stream) fitted into the frame; false when
// the picture is damaged (nothing drawn).
bool DrawPictureHandle(const ContainerDrawing* d, Handle picture, bool eps, PictureStream* stream) {
  Rect natural;
  if (!ML_GetPictureFrame(picture, &natural)) return false;
  HookState hook{d, eps, ColourScreen(), stream};
  PictProcs procs;
  // The hooks are laid over a copy of the port's own procs, or over the standard set for the
  // screen when it has none. Own is kept so that exactly this pointer, null included, can be put
  // back.
  const PictProcs* own = ML_GetPortProcs(Port());
  if (own)
    procs = *own;
  else if (hook.colourScreen)
    ML_SetStdCProcs(&procs);
  else
    ML_SetStdProcs(&procs);
  procs.colourHook = ColourHook;
  // Hook and procs live on this stack frame, so the port must not keep them after the return.
  procs.refCon = &hook;
  procs.getPic = stream ? HookRead : nullptr;
  // A damaged picture shows the placeholder instead of half of itself.
  if (!ML_CheckPicture(picture, &procs)) return false;
  // The check walked the stream once; the drawing reads it again from its first chunk.
  Handle again = stream ? FirstChunk(stream) : nullptr;
  // Leaves before the port has been touched, so there is nothing to restore.
  if (stream && !again) return false;
  ZoomRect(&natural);
  Rect placed;
  FitPictureInFrame(&natural, &d->rect, d->graphicFormat, &placed);
  {
    // The inner block ends the clip, and with it restores the old one, before the handle is
    // released. The fill comes after the clip and before the picture, which is painted over it.
    FrameClip clip(d->rect);
    FillFrame(d);
    ML_SetPortProcs(Port(), &procs);
    ML_DrawPicture(Port(), again ? again : picture, &placed);
    ML_SetPortProcs(Port(), own);
  }
  if (again) DisposeHandle(again);
  return true;
}

bool DrawStoredPicture(FileRecord* record, const unsigned char* key, const ContainerDrawing* d, int32_t size,
                       bool eps) {
  // A picture of 24999 bytes is read whole and one of 25000 is streamed, unless movies are
  // available, in which case any size is read whole.
  if (size < kWholePictureLimit || MoviesAvailable()) {
    Handle picture = nullptr;
    int32_t read = 0;
    if (!ReadMultiPartData(record, kContainerFieldClass, key, "PICT", &picture, &read, false) || !picture)
      return false;
    const bool drawn = DrawPictureHandle(d, picture, eps, nullptr);
    DisposeHandle(picture);
    return drawn;
  }
  TemporaryNumber item, chunks;
  if (!FindMultiPartData(record, kContainerFieldClass, key, "PICT", item.n)) return false;
  // The first number finds the part; the second is set from it to walk the part's chunks and is
  // what the stream reads and rewinds.
  DbSetPtr(item.n, chunks.n);
  PictureStream stream;
  stream.chunks = chunks.n;
  Handle first = FirstChunk(&stream);
  if (!first) return false;
  const bool drawn = DrawPictureHandle(d, first, eps, &stream);
  DisposeHandle(first);
  return drawn;
}

// A metafile picture fitted and drawn; the drawn area (frame within the placed rectangle).
bool DrawMetafileFitted(const ContainerDrawing* d, const Rect& bounds, const MetafilePicture& meta, Rect* area) {
  // The PicHandle made here is killed below, but the metafile inside meta remains the caller's to
  // delete, which both callers do after this returns.
  PicHandle picture = ML_MetaPictureToPicture(&meta);
  if (!picture) return false;
  Rect natural = bounds;
  ZoomRect(&natural);
  Rect placed;
  FitPictureInFrame(&natural, &d->rect, d->graphicFormat, &placed);
  {
    FrameClip clip(d->rect);
    ML_DrawMetaFile(Port(), picture, &placed);
  }
  ML_KillPicture(picture);
  // The area is the overlap of the placed picture and the frame: placed from -10 to 120 in a frame
  // from 0 to 100 gives 0 to 100. It is set only when true is returned.
  area->left = std::max(placed.left, d->rect.left), area->top = std::max(placed.top, d->rect.top);
  area->right = std::min(placed.right, d->rect.right), area->bottom = std::min(placed.bottom, d->rect.bottom);
  return true;
}

bool DrawStoredMetafile(FileRecord* record, const unsigned char* key, const ContainerDrawing* d, Rect* area) {
  Handle data = nullptr;
  int32_t size = 0;
  if (!ReadMultiPartData(record, kContainerFieldClass, key, "META", &data, &size, false) || !data) return false;
  // Pushed after the read has succeeded, so the early return above needs no matching pop.
  PushCursor(kWaitCursor);
  bool drawn = false;
  FlatMetaHeader header;
  const auto* bytes = reinterpret_cast<const uint8_t*>(*data);
  if (ReadFlatMetaHeader(bytes, size, &header)) {
    // The metafile bits start behind whichever header form was found, after 24 or 18 bytes.
    void* metafile = ML_SetMetaFileBits(bytes + header.length, size - header.length);
    if (metafile) {
      const MetafilePicture meta{header.mapMode, header.xExt, header.yExt, metafile};
      drawn = DrawMetafileFitted(d, header.bounds, meta, area);
      ML_DeleteMetaFile(metafile);
    }
  }
  PopCursor();
  DisposeHandle(data);
  return drawn;
}

struct ObjectRecord {
  bool found = false, link = false, canUpdate = false;
};

ObjectRecord ReadObjectRecord(FileRecord* record, const unsigned char* key) {
  ObjectRecord o;
  Handle data = nullptr;
  int32_t size = 0;
  if (ReadMultiPartData(record, kContainerFieldClass, key, "OLER", &data, &size, false) && data) {
    // The flags are at bytes 6 and 7. A shorter record leaves all three fields false, so the
    // object is framed like an embedded one, not a link.
    if (size >= 8) {
      const auto* p = reinterpret_cast<const uint8_t*>(*data);
      o.found = true, o.link = p[6] != 0, o.canUpdate = p[7] != 0;
    }
    DisposeHandle(data);
  }
  return o;
}

// Marks an OLE object on screen: a solid frame for an embedded object, a patterned one for a link.
// Pen and colour are saved first and put back at the end, because the port is shared with the
// drawing that follows.
void DrawObjectFrame(const ObjectRecord& o, const Rect& area) {
  GrafPtr port = Port();
  const Point penSize = port->penSize;
  const int16_t penMode = port->penMode;
  Pattern penPat;
  std::memcpy(penPat, port->penPat, sizeof penPat);
  const RGBColor fore = port->foreColor;
  ML_PenNormal(port);
  const bool colour = ColourScreen();
  if (colour) ML_ForeColor(port, 33);
  if (o.link) {
    Pattern pat;
    static const Pattern kMonoStale = {0xA0, 0xA0, 0xA0, 0xA0, 0x0A, 0x0A, 0x0A, 0x0A};
    // Without colour, a link that cannot update is told apart by its own pattern. On a colour
    // screen it has the usual link pattern and is greyed instead.
    if (!colour && !o.canUpdate)
      std::memcpy(pat, kMonoStale, sizeof pat);
    else
      ML_GetIndPattern(pat, kLinkPatternList, kLinkPattern);
    ML_PenPat(port, pat);
    if (colour && !o.canUpdate) {
      RGBColor grey;
      GetSysRGBColor(kGrayTextColour, &grey);
      ML_RGBForeColor(port, &grey);
    }
  }
  ML_FrameRect(port, &area);
  port->penSize = penSize, port->penMode = penMode;
  std::memcpy(port->penPat, penPat, sizeof penPat);
  ML_RGBForeColor(port, &fore);
}

void DrawReferencedFile(FileRecord* record, const unsigned char* key, const ContainerDrawing* d,
                        const Rect& natural) {
  Str255 name;
  // The name starts as the bad-reference text and is replaced by the file's title once the
  // reference resolves, so the placeholder below has something to append in either case.
  GetIndString(name, kContainerTexts, kBadReferenceText);
  FileSpec spec{};
  Handle picture = nullptr, epsText = nullptr;
  MetafilePicture meta{};
  bool read = false;
  if (ResolveFileReference(record, kFileReferenceClass, key, spec, 0, 0)) {
    GetFileSpecTitle(&spec, name);
    read = ImportPictureFile(spec, &picture, &meta, &epsText);
  }
  if (!read) {
    RememberLocatedFile(record, nullptr, name);
    DrawContainerPlaceholder(d, &natural, kCouldNotDrawText, 0, name);
    return;
  }
  // Preference runs from EPS text on PostScript output to the metafile and then the picture. An
  // import can return several of these at once.
  if ((d->flags & kDrawToPostScript) && epsText) {
    Rect zoomed = natural;
    ZoomRect(&zoomed);
    // Locked because a raw pointer into the handle is passed on and must stay valid while the text
    // is sent.
    HLock(epsText);
    SendEpsPassThrough(&d->rect, &zoomed, d->graphicFormat, reinterpret_cast<const uint8_t*>(*epsText),
                       GetHandleSize(epsText));
  } else if (meta.metafile) {
    Rect area;
    DrawMetafileFitted(d, natural, meta, &area);
  } else if (picture) {
    // The presence of EPS text is passed on so that the colour hook leaves the bitmap modes alone.
    if (!DrawPictureHandle(d, picture, epsText != nullptr, nullptr))
      DrawContainerPlaceholder(d, &natural, kUnknownObjectText, 0, nullptr);
  }
  // Everything the import returned belongs to this function and is released whichever form was
  // drawn.
  if (picture) DisposeHandle(picture);
  if (epsText) DisposeHandle(epsText);
  if (meta.metafile) ML_DeleteMetaFile(meta.metafile);
}

bool DrawSoundPicture(const ContainerDrawing* d) {
  Handle picture = ML_GetResource(MakeResType('P', 'I', 'C', 'T'), kSoundPicture);
  if (!picture) return false;
  const bool drawn = DrawPictureHandle(d, picture, false, nullptr);
  // The handle came from the Resource Manager, so it is released there rather than disposed of.
  ML_ReleaseResource(picture);
  return drawn;
}

// The whole frame when a value has no size of its own, in the units placeholders zoom from.
Rect UnzoomedFrame(const Rect& frame) {
  // DrawContainerPlaceholder zooms the rectangle it gets, so the frame is unzoomed first. At
  // double size a frame 200 wide is passed as 100 and comes out at 200 again.
  return Rect{0, 0, int16_t(UnzoomValue(frame.right - frame.left)), int16_t(UnzoomValue(frame.bottom - frame.top))};
}

void Unknown(const ContainerDrawing* d, const Rect& natural) {
  // A natural size counts only if both width and height are positive; an empty rectangle therefore
  // asks for the whole frame.
  const Rect r = (natural.right > natural.left && natural.bottom > natural.top) ? natural : UnzoomedFrame(d->rect);
  DrawContainerPlaceholder(d, &r, kUnknownObjectText, 0, nullptr);
}

void NaturalBoundsOf(const unsigned char* type, const uint8_t* data, int32_t size, Rect* bounds, bool* found) {
  *found = false;
  if (Same(type, "PICT")) {
    // The frame follows the 2-byte size word, hence the offset of 2 and the minimum of 10 bytes. A
    // PTFR part starts with its rectangle and needs 8.
    if (data && size >= 10) *bounds = StoredRect(data + 2), *found = true;
  } else if (Same(type, "META")) {
    FlatMetaHeader h;
    if (ReadFlatMetaHeader(data, size, &h)) *bounds = h.bounds, *found = true;
  } else if (Same(type, "PTFR")) {
    if (data && size >= 8) *bounds = StoredRect(data), *found = true;
  } else if (Same(type, "snd ")) {
    // A sound has no size of its own and takes the frame of its picture resource; data and size
    // are not looked at.
    Handle picture = ML_GetResource(MakeResType('P', 'I', 'C', 'T'), kSoundPicture);
    if (picture && ML_GetPictureFrame(picture, bounds)) *found = true;
    if (picture) ML_ReleaseResource(picture);
  }
}

bool Interesting(const unsigned char* type) {
  return Same(type, "PICT") || Same(type, "META") || Same(type, "PTFR") || Same(type, "snd ");
}

}  // namespace

// Takes the bounds of the first part, in the value's order, that can supply them, and an empty
// rectangle for a missing value.
void ContainerNaturalBounds(const ContainerValue* value, Rect* bounds) {
  *bounds = Empty();
  if (!value) return;
  for (int i = 0; i < value->partCount && i < kContainerMaxParts; ++i) {
    const unsigned char* type = value->parts[i].type;
    if (!Interesting(type)) continue;
    const void* data = value->parts[i].data;
    if (!data) continue;
    const uint8_t* bytes = nullptr;
    // A global block is not a Handle and must not be dereferenced as one. It is passed on with no
    // data and size 0, so a picture or metafile held that way yields no bounds.
    if (!value->isGlobalBlock[i]) bytes = reinterpret_cast<const uint8_t*>(*static_cast<Handle>(const_cast<void*>(data)));
    const int32_t size = value->isGlobalBlock[i] ? 0 : GetHandleSize(static_cast<Handle>(const_cast<void*>(data)));
    bool found;
    NaturalBoundsOf(type, bytes, size, bounds, &found);
    if (found) return;
  }
}

void StoredContainerNaturalBounds(FileRecord* record, const unsigned char* itemKey, Rect* bounds) {
  *bounds = Empty();
  ContainerValue header;
  ClearContainerValue(&header);
  // Reads the part list without the part data; each candidate's data is then fetched one at a time
  // and disposed of before the next.
  if (!ReadMultiPartHeader(record, kContainerFieldClass, itemKey, &header, false, false)) return;
  for (int i = 0; i < header.partCount && i < kContainerMaxParts; ++i) {
    const unsigned char* type = header.parts[i].type;
    if (!Interesting(type)) continue;
    // Part types are four bytes without a terminator, while ReadMultiPartData is given a C string;
    // the fifth byte stays zero.
    char name[5] = {0};
    std::memcpy(name, type, 4);
    Handle data = nullptr;
    int32_t size = 0;
    bool found = false;
    // The sound's bounds do not depend on its data, so the possibly long sound is not read.
    if (Same(type, "snd ")) {
      NaturalBoundsOf(type, nullptr, 0, bounds, &found);
    } else if (ReadMultiPartData(record, kContainerFieldClass, itemKey, name, &data, &size, false) && data) {
      NaturalBoundsOf(type, reinterpret_cast<const uint8_t*>(*data), size, bounds, &found);
      DisposeHandle(data);
    }
    if (found) return;
  }
  *bounds = Empty();
}

// Draws a framed box with an optional bitmap and wrapped text below it. The rectangle is expected
// unzoomed and is scaled here; nothing is drawn when port, drawing or rectangle is null.
void DrawContainerPlaceholder(const ContainerDrawing* d, const Rect* rect, int16_t textItem, int16_t bitmapId,
                              ConstStr255Param appended) {
  GrafPtr port = Port();
  if (!port || !d || !rect) return;
  Rect zoomed = *rect;
  ZoomRect(&zoomed);
  Rect r;
  FitPictureInFrame(&zoomed, &d->rect, d->graphicFormat, &r);
  FrameClip clip(d->rect);
  const Point penSize = port->penSize;
  // At least 1, so the frame does not vanish when the zoom rounds a one-unit line down to zero.
  const int16_t pen = int16_t(std::max<int32_t>(1, ZoomValue(1)));
  const RGBColor fore = port->foreColor;
  ML_ForeColor(port, 33);
  ML_PenSize(port, pen, pen);
  ML_FrameRect(port, &r);
  port->penSize = penSize;
  const int16_t inset = int16_t(ZoomValue(kPlaceholderInset));
  int16_t top = int16_t(r.top + inset);
  if (bitmapId != 0) {
    int16_t w = 0, h = 0;
    if (ML_GetLibraryBitmapSize(bitmapId, &w, &h)) {
      const Rect b = {int16_t(r.left + inset), top, int16_t(r.left + inset + ZoomValue(w)), int16_t(top + ZoomValue(h))};
      ML_DrawLibraryBitmap(port, bitmapId, &b, 0x00CC0020);  // SRCCOPY
      // The text starts under the bitmap; if there is no bitmap or its size is unknown, it starts
      // at the top inset.
      top = b.bottom;
    }
  }
  Str255 text;
  GetIndString(text, kContainerTexts, textItem);
  if (appended) {
    // A Str255 holds 255 characters: with 200 present and 100 to append, 55 are taken.
    const int n = std::min<int>(appended[0], 255 - text[0]);
    std::memcpy(text + 1 + text[0], appended + 1, size_t(n));
    text[0] = uint8_t(text[0] + n);
  }
  const int16_t font = port->txFont, size = port->txSize, face = port->txFace;
  ML_TextFont(port, kApplicationFont);
  ML_TextSize(port, int16_t(std::max<int32_t>(1, ZoomValue(kPlaceholderSize))));
  ML_TextFace(port, 0);
  int16_t ascent = 0, descent = 0;
  ML_GetFontMetrics(port, &ascent, &descent);
  const int16_t left = int16_t(r.left + inset), width = int16_t(r.right - r.left - 2 * inset);
  // Word wrap: each line takes the words that fit, a word wider than the line alone.
  int at = 1, end = text[0] + 1;
  int16_t baseline = int16_t(top + ascent);
  // Stops when the text is used up or the next line would start at or below the bottom inset. A
  // box narrower than its two insets gets no text.
  while (at < end && width > 0 && baseline - ascent < r.bottom - inset) {
    int lineEnd = at, lastBreak = -1;
    // Widens the line one character at a time and notes the last space that fitted; lineEnd stops
    // on the first character that does not fit.
    while (lineEnd < end && HTBStringWidth(port, text + at, int16_t(lineEnd + 1 - at)) <= width) {
      if (text[lineEnd] == ' ') lastBreak = lineEnd;
      ++lineEnd;
    }
    // If text remains, the line ends at that space. With room for 14 characters, "Cannot draw
    // picture" gives "Cannot draw", and "picture" starts the next line. Without a space the word
    // is cut where the room ends.
    if (lineEnd < end && lastBreak > at) lineEnd = lastBreak;
    // Takes one character even if it does not fit; otherwise the loop would not advance.
    if (lineEnd == at) lineEnd = at + 1;
    HTBDrawStringPtr(port, text + at, int16_t(lineEnd - at), left, baseline, width, kJustLeft);
    at = lineEnd;
    while (at < end && text[at] == ' ') ++at;
    baseline = int16_t(baseline + ascent + descent);
  }
  port->txFont = font, port->txSize = size, port->txFace = face;
  ML_RGBForeColor(port, &fore);
}

// Chooses and draws one representation of the value, whose 1 to 5 bytes are its record key. The
// holder file, when given, is read in place of file.
void DrawContainerValue(uint16_t drawFlags, const ContainerDrawing* drawing, const unsigned char* value,
                        int32_t length, FileRecord* file, FileRecord* holder) {
  if (!drawing || !value || length <= 0 || length > 5 || !Port()) return;
  FileRecord* record = holder ? holder : file;
  if (!record) return;
  // A copy, so that the flags can be replaced without changing the caller's drawing.
  ContainerDrawing d = *drawing;
  d.flags = drawFlags;
  // The key is a length byte followed by the value's characters: a value of "12" becomes 2, '1',
  // '2', with the rest zero.
  unsigned char key[8] = {uint8_t(length)};
  std::memcpy(key + 1, value, size_t(length));
  ContainerValue header;
  ClearContainerValue(&header);
  TemporaryNumber number;
  // From here to the unlock at the end there is no return; a new early exit would have to unlock
  // the class first.
  LockDefinitionClass(record, kContainerFieldClass);
  // The lock is held for the whole drawing, so the header is read without taking it again.
  if (ReadMultiPartHeader(record, kContainerFieldClass, key, &header, false, false) && header.partCount > 0) {
    bool embo = false, eps = false, meta = false, pict = false, ptfr = false, snd = false, movie = false;
    int32_t pictSize = INT32_MAX, ptfrSize = 0;
    for (int i = 0; i < header.partCount && i < kContainerMaxParts; ++i) {
      const unsigned char* t = header.parts[i].type;
      // After a header read the data field holds the part's size cast to a pointer, not a handle,
      // and must not be dereferenced.
      const int32_t size = int32_t(reinterpret_cast<intptr_t>(header.parts[i].data));
      if (Same(t, "EMBO")) embo = true;
      if (Same(t, "EPS ")) eps = true;
      if (Same(t, "META")) meta = true;
      // The first PICT part sets the size, which later decides between whole and streamed reading.
      if (Same(t, "PICT") && !pict) pict = true, pictSize = size;
      if (Same(t, "PTFR") && !ptfr) ptfr = true, ptfrSize = size;
      if (Same(t, "snd ")) snd = true;
      if (Same(t, "moov") || Same(t, "PATH")) movie = true;
    }
    ObjectRecord object;
    if (embo) {
      object = ReadObjectRecord(record, key);
      // Links are updated only when printing with link updates asked for, and before the branches
      // below read any part data for drawing.
      if ((drawFlags & kDrawWhilePrinting) && (drawFlags & kDrawUpdateLinks) && object.link && object.canUpdate)
        UpdateLinkBeforePrinting(record->window, &d, key);
    }
    Handle epsText = nullptr;
    int32_t epsSize = 0;
    Rect area;
    // The read is part of the condition: if the EPS text cannot be fetched, the choice goes on to
    // the metafile and picture.
    if ((drawFlags & kDrawToPostScript) && eps &&
        ReadMultiPartData(record, kContainerFieldClass, key, "EPS ", &epsText, &epsSize, false) && epsText) {
      Rect natural;
      // The size comes from the value's other parts, since EPS text is not among the types that
      // give natural bounds.
      StoredContainerNaturalBounds(record, key, &natural);
      ZoomRect(&natural);
      HLock(epsText);
      SendEpsPassThrough(&d.rect, &natural, d.graphicFormat, reinterpret_cast<const uint8_t*>(*epsText), epsSize);
      DisposeHandle(epsText);
    } else if (meta && FindMultiPartData(record, kContainerFieldClass, key, "META", number.n)) {
      if (DrawStoredMetafile(record, key, &d, &area)) {
        // The frame goes around the area the metafile really covered, on screen only and for
        // values with an EMBO part.
        if ((drawFlags & kDrawOleFrames) && !(drawFlags & kDrawWhilePrinting) && embo) DrawObjectFrame(object, area);
      } else {
        Unknown(&d, Empty());
      }
    } else if (pict) {
      // A damaged picture's own frame cannot be trusted: its placeholder takes the frame.
      if (!DrawStoredPicture(record, key, &d, pictSize, eps)) Unknown(&d, Empty());
    } else if (ptfr) {
      Handle data = nullptr;
      int32_t size = 0;
      Rect natural = Empty();
      // The size is checked in the part list before reading and again on what was read, so the
      // rectangle comes from a full 16-byte record.
      if (ptfrSize == kReferenceSize &&
          ReadMultiPartData(record, kContainerFieldClass, key, "PTFR", &data, &size, false) && data &&
          size == kReferenceSize) {
        const auto* p = reinterpret_cast<const uint8_t*>(*data);
        natural = StoredRect(p);
        // Natural is already a copy, so the data can go before the referenced file is imported and
        // drawn.
        DisposeHandle(data);
        // The reference record is the one stored under the value's own key.
        DrawReferencedFile(record, key, &d, natural);
      } else {
        if (data) DisposeHandle(data);
        Unknown(&d, natural);
      }
    } else if (snd) {
      if (!DrawSoundPicture(&d)) Unknown(&d, Empty());
    } else if (!movie) {
      Unknown(&d, Empty());
    }
  }
  UnlockDefinitionClass(record, kContainerFieldClass);
}
