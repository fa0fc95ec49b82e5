// Layout objects to and from the clipboard's 'ZTD3' and 'ZTR3'.
#include "layout_object_flavours.h"

#include <cstring>
#include <vector>

#include "container_values.h"
#include "field_values.h"
#include "file_font_table.h"
#include "format_records.h"
#include "layout_clicks.h"
#include "layout_object_cache.h"
#include "layout_objects.h"
#include "layout_window_state.h"
#include "new_objects.h"
#include "object_geometry.h"
#include "object_placement.h"
#include "object_records.h"
#include "selection_operations.h"
#include "structure_catalog.h"
#include "tb_memory.h"
#include "tb_scrap.h"
#include "undo.h"

namespace {
constexpr OSType kObjects = MakeResType('Z', 'T', 'D', '3');
constexpr OSType kCompanions = MakeResType('Z', 'T', 'R', '3');
constexpr int32_t kShortStyle = 18, kMergeStyle = 138;
constexpr int kParagraphSuffix = 0;

// The companion block as it is written.
struct Writer {
  std::vector<uint8_t> bytes;
  // Pads before the count, not after the data, so count and data both start at even offsets and
  // the pad is not part of n. A 5-byte chunk at offset 8 ends at 17; the next count goes to 18.
  void Chunk(const void* data, int32_t n) {
    if (bytes.size() & 1) bytes.push_back(0);
    const uint8_t* c = reinterpret_cast<const uint8_t*>(&n);
    bytes.insert(bytes.end(), c, c + 4);
    const uint8_t* d = static_cast<const uint8_t*>(data);
    if (n > 0 && d != nullptr) bytes.insert(bytes.end(), d, d + n);
  }
  // A nil handle still writes a count of 0, which keeps the chunks that follow in their places.
  void Handled(Handle h) { Chunk(h ? *h : nullptr, h ? int32_t(GetHandleSize(h)) : 0); }
};

// The companion block as it is read: every count checked against what is left.
struct Reader {
  const uint8_t* p;
  int32_t size, at;
  // Skips the same pad byte Writer puts in. The result points into the block and is not a copy, so
  // it holds only while the block stays in place. With size 20 and at 9, the count is at 10 and at
  // most 6 bytes may follow. After a false result the position is no longer usable, and callers
  // stop reading.
  bool Chunk(const uint8_t** data, int32_t* n) {
    if (at & 1) ++at;
    if (at + 4 > size) return false;
    std::memcpy(n, p + at, 4);
    at += 4;
    if (*n < 0 || *n > size - at) return false;
    *data = p + at;
    at += *n;
    return true;
  }
};

int32_t TextStyleSize(const LayoutObject& o) {
  return (o.text.textOptions & kTextHasMergeFields) ? kMergeStyle : kShortStyle;
}

// The style's font between the file's font index and this machine's number.
void MapStyleFont(unsigned char* style, FileRecord* file, bool toSystem) {
  // The format is the leading part of the style bytes and is copied out and back. A font index
  // belongs to one file, so copying turns it into the system's number and pasting turns that into
  // the receiving file's index.
  TextFormat format;
  std::memcpy(&format, style, sizeof format);
  format.font = toSystem ? FileFontNumber(format.font, file) : FileFontIndex(format.font, file);
  std::memcpy(style, &format, sizeof format);
}

void WriteObjectChunks(Writer* w, FileRecord* file, int16_t slot, const LayoutObject& o) {
  ObjectStyle style{};
  // The stream has no type marks: each case must write the same chunks, in the same order, that
  // ReadObjectChunks and ReadTextChunks take for this object type.
  switch (o.objectType) {
    case kFieldObject: {
      ReadObjectStyle(style.bytes, &o, slot);
      MapStyleFont(style.bytes, file, true);
      w->Chunk(style.bytes, kFieldStyleSize);
      Str255 name = {0};
      FieldDisplayName(file, o.field.relationshipId, o.field.fieldKey, name);
      w->Chunk(name + 1, name[0]);
      Handle para = nullptr;
      const unsigned char suffix[2] = {1, kParagraphSuffix};
      ReadObjectParaScrap(&para, suffix, &o, slot);
      w->Handled(para);
      if (para != nullptr) DisposeHandle(para);
      break;
    }
    case kTextObject: {
      ReadObjectStyle(style.bytes, &o, slot);
      MapStyleFont(style.bytes, file, true);
      w->Chunk(style.bytes, TextStyleSize(o));
      FieldValue text{};
      text.holder = file;
      text.data = NewHandle(0);
      ReadObjectText(&text, &o, slot, file);
      w->Chunk(text.data ? *text.data : nullptr, text.data ? text.length : 0);
      w->Chunk(&text.styleMask, 2);
      w->Handled(text.styleRuns);
      w->Handled(text.paraStyle);
      DisposeFieldValue(&text);
      if (text.data != nullptr) DisposeHandle(text.data);
      break;
    }
    case kPictureObject: {
      ContainerValue value;
      ClearContainerValue(&value);
      uint8_t table[kPartTableBytes] = {};
      // A picture whose data cannot be read gets count 0 and still writes the full table, so the
      // reader stays in step and the paste leaves that object out.
      const bool read = o.dataKey[0] != 0 &&
                        ReadMultiPartHeaderLocked(file, kLayoutPictureClass, o.dataKey, &value) &&
                        ReadMultiPartValue(file, kLayoutPictureClass, o.dataKey, &value);
      const int16_t count = read ? int16_t(value.partCount) : 0;
      std::memcpy(table, &count, 2);
      for (int i = 0; i < count; ++i) {
        const int32_t n = ContainerPartSize(&value, i);
        // Entry i has its type at 2 + 8i and its size at 6 + 8i: entry 1 has them at 10 and 14,
        // and the twelfth entry ends the table at 98 bytes.
        std::memcpy(table + 2 + 8 * i, value.parts[i].type, 4);
        std::memcpy(table + 6 + 8 * i, &n, 4);
      }
      w->Chunk(table, kPartTableBytes);
      for (int i = 0; i < count; ++i) w->Handled(static_cast<Handle>(value.parts[i].data));
      if (read) DisposeContainerParts(&value);
      break;
    }
    case kPortalObject:
      ReadObjectStyle(style.bytes, &o, slot);
      w->Chunk(style.bytes, kShortStyle);
      break;
    default:
      break;
  }
}

// A chunk into a new handle (nil for a count of 0).
Handle ChunkHandle(const uint8_t* data, int32_t n) {
  Handle h = nullptr;
  if (n > 0) PtrToHand(data, &h, n);
  return h;
}

// The chunks of one pasted object read and its stored records written; false when the
// companion data runs out.
bool ReadObjectChunks(Reader* r, FileRecord* file, LayoutObject* o, ObjectStyle* style,
                      ContainerValue* picture) {
  const uint8_t* d = nullptr;
  int32_t n = 0;
  switch (o->objectType) {
    case kFieldObject: {
      if (!r->Chunk(&d, &n)) return false;
      // A shorter chunk leaves the rest of the style at the zeros the caller set; a longer one is
      // cut.
      std::memcpy(style->bytes, d, size_t(n < kFieldStyleSize ? n : kFieldStyleSize));
      MapStyleFont(style->bytes, file, false);
      if (!r->Chunk(&d, &n)) return false;
      Str255 name = {uint8_t(n > 255 ? 255 : n)};
      std::memcpy(name + 1, d, name[0]);
      FileRecord* related = nullptr;
      Str255 relationship = {0}, key = {0};
      if (FindFieldByName(file, name, &related, relationship, key)) {
        std::memset(o->field.fieldKey, 0, sizeof o->field.fieldKey);
        // Copies the length byte and the key together, and only when both fit; a longer key leaves
        // the zeros, an empty key.
        std::memcpy(o->field.fieldKey, key, size_t(key[0] < sizeof o->field.fieldKey ? key[0] + 1 : 0));
        std::memset(o->field.relationshipId, 0, sizeof o->field.relationshipId);
        std::memcpy(o->field.relationshipId, relationship,
                    size_t(relationship[0] < sizeof o->field.relationshipId ? relationship[0] + 1 : 0));
      } else {
        // A field this file lacks: a reference to no field.
        std::memset(o->field.fieldKey, 0, sizeof o->field.fieldKey);
        o->field.fieldKey[0] = 5;
        std::memset(o->field.fieldKey + 1, 0xFF, 5);
        o->field.relationshipId[0] = 0;
      }
      if (!r->Chunk(&d, &n)) return false;  // paragraph data: the style's own flag stands
      return true;
    }
    case kTextObject:
      // Takes only the first of the five text chunks; ReadTextChunks must take the other four
      // before the next object is read.
      if (!r->Chunk(&d, &n)) return false;
      std::memcpy(style->bytes, d, size_t(n < kFieldStyleSize ? n : kFieldStyleSize));
      MapStyleFont(style->bytes, file, false);
      return true;  // the text chunks are read once the object has its place
    case kPictureObject: {
      // The exact size, together with the range check on count, lets the loop below read the table
      // entries without further tests.
      if (!r->Chunk(&d, &n) || n != kPartTableBytes) return false;
      int16_t count = 0;
      std::memcpy(&count, d, 2);
      if (count < 0 || count > kContainerMaxParts) return false;
      char types[kContainerMaxParts][5] = {};
      // The types are taken out first, as d moves on to the part data in the next loop. The fifth
      // byte stays 0 and ends each type as a string.
      for (int i = 0; i < count; ++i) std::memcpy(types[i], d + 2 + 8 * i, 4);
      for (int i = 0; i < count; ++i) {
        if (!r->Chunk(&d, &n)) return false;
        Handle h = ChunkHandle(d, n);
        // Added parts belong to picture, which the caller disposes, also after a false result; a
        // part that is refused is freed here, and an empty one is skipped.
        if (h != nullptr && !AddContainerPart(picture, types[i], h, 0)) DisposeHandle(h);
      }
      return true;
    }
    case kPortalObject:
      if (!r->Chunk(&d, &n)) return false;
      std::memcpy(style->bytes, d, size_t(n < kShortStyle ? n : kShortStyle));
      return true;
    default:
      return true;
  }
}

bool ReadTextChunks(Reader* r, FileRecord* file, LayoutObject* o, int16_t slot) {
  const uint8_t *text = nullptr, *word = nullptr, *runs = nullptr, *para = nullptr;
  int32_t textN = 0, wordN = 0, runsN = 0, paraN = 0;
  // All four chunks are read before a handle is made, so running out of data leaves nothing to
  // release.
  if (!r->Chunk(&text, &textN) || !r->Chunk(&word, &wordN) || !r->Chunk(&runs, &runsN) ||
      !r->Chunk(&para, &paraN))
    return false;
  FieldValue value{};
  InitFieldValue(nullptr, ChunkHandle(text, textN), textN, &value);
  value.holder = file;
  if (wordN == 2) std::memcpy(&value.styleMask, word, 2);
  value.styleRuns = ChunkHandle(runs, runsN);
  value.paraStyle = ChunkHandle(para, paraN);
  value.runsInMemoryOrder = value.paraInMemoryOrder = 1;
  WriteObjectText(&value, o, slot, file);
  if (value.data != nullptr) DisposeHandle(value.data);
  DisposeFieldValue(&value);
  return true;
}

Handle ScrapHandle(OSType code) {
  Handle h = NewHandle(0);
  if (h != nullptr && ML_GetScrap(h, code) <= 0) {
    DisposeHandle(h);
    h = nullptr;
  }
  return h;
}
}  // namespace

Boolean BuildObjectFlavour(FileRecord* file, Rect* bounds) {
  *bounds = Rect{0, 0, 0, 0};
  Handle objects = nullptr;
  int16_t count = 0;
  if (file == nullptr || !AcquireLayoutObjects(file, &objects, &count)) return 1;
  const int16_t slot = LayoutStateOf(file)->layoutSlot;
  Writer companions;
  // Room for the bounds, which are known only after the loop and are filled in then; the first
  // chunk starts at 8.
  companions.bytes.resize(8);
  std::vector<LayoutObject> chosen;
  bool any = false;
  for (int16_t i = 0; i < count; ++i) {
    // The chunks' reads may move the array: its address is taken afresh each time.
    Handle now = CachedLayoutObjects(slot, &count);
    if (now == nullptr || i >= count) break;
    const LayoutObject o = *LayoutObjectAt(i, now);
    if (!(o.stateFlags & kObjectSelected) || (o.stateFlags & kObjectDeleted)) continue;
    UnionBounds(bounds, o.bounds, &any);
    // The chosen records and the chunks grow in step, so the two flavours list the objects in the
    // same order, which pasting depends on.
    chosen.push_back(o);
    WriteObjectChunks(&companions, file, slot, o);
  }
  ReleaseLayoutObjects(file, &objects);
  if (chosen.empty()) return 1;
  std::memcpy(companions.bytes.data(), bounds, 8);
  const bool ok =
      ML_PutScrap(int32_t(companions.bytes.size()), kCompanions, companions.bytes.data()) == 0 &&
      ML_PutScrap(int32_t(chosen.size() * sizeof(LayoutObject)), kObjects, chosen.data()) == 0;
  if (!ok) ML_ZeroScrap();
  return ok;
}

Boolean PasteLayoutObjects(uint8_t undoKind, FileRecord* file) {
  if (file == nullptr || LayoutStateOf(file) == nullptr) return 0;
  ClearLayoutSelection(file, 1, 1);
  RecordUndoAction(file, nullptr, undoKind);
  // Kind 0 stands until at least one object has been added; a paste that adds none keeps it.
  SetUndoKind(file, 0);
  Handle companions = ScrapHandle(kCompanions), objects = ScrapHandle(kObjects);
  // The objects must be a whole number of records: at 50 bytes each, 150 bytes are three objects
  // and 160 are refused.
  bool ok = companions != nullptr && objects != nullptr &&
            GetHandleSize(companions) >= 8 && GetHandleSize(objects) % int32_t(sizeof(LayoutObject)) == 0;
  if (ok) {
    Rect from;
    std::memcpy(&from, *companions, 8);
    Rect to = from;
    ok = PlaceNewObjectRect(file, &to, LastClick.point, 0, 1);
    // One offset moves the whole group and keeps the objects' distances: bounds placed from left
    // 10 to left 110 give dh 100 for each object.
    const int16_t dh = int16_t(to.left - from.left), dv = int16_t(to.top - from.top);
    const int32_t n = int32_t(GetHandleSize(objects) / int32_t(sizeof(LayoutObject)));
    Reader r{reinterpret_cast<const uint8_t*>(*companions), int32_t(GetHandleSize(companions)), 8};
    const int16_t slot = LayoutStateOf(file)->layoutSlot;
    int16_t first = -1;
    for (int32_t i = 0; ok && i < n; ++i) {
      LayoutObject o;
      std::memcpy(&o, *objects + i * int32_t(sizeof o), sizeof o);
      o.stateFlags = uint8_t((o.stateFlags | kObjectSelected | kObjectChanged) & ~kObjectDeleted);
      o.optionFlags &= uint16_t(~kObjectLocked);
      // The key names data stored for the copied object; emptied, the pasted object does not share
      // it.
      o.dataKey[0] = 0;
      o.bounds.left += dh, o.bounds.right += dh;
      o.bounds.top += dv, o.bounds.bottom += dv;
      ObjectStyle style{};
      ContainerValue picture;
      ClearContainerValue(&picture);
      if (!ReadObjectChunks(&r, file, &o, &style, &picture)) {
        DisposeContainerParts(&picture);
        // Stops the loop, but objects already added stay and are finished below with their undo
        // kind.
        ok = false;
        break;
      }
      int16_t index = -1;
      if (o.objectType == kPictureObject) {
        if (picture.partCount > 0) {
          FinishContainerHeader(&picture);
          index = AddPictureObject(file, &o, &style, &picture);
        }
        DisposeContainerParts(&picture);
        if (index < 0) continue;  // a picture without its data is left out
      } else {
        index = AddObjectToLayout(file, &o, &style);
        // Going on would not work for a text object, whose other four chunks are still unread and
        // would be taken for the next object's.
        if (index < 0) break;
        if (o.objectType == kTextObject) {
          ReadTextChunks(&r, file, &o, slot);
          int16_t count = 0;
          // WriteObjectText was given o and may have changed it, so the record in the cache is
          // written again from o, at an address fetched afresh.
          if (Handle now = CachedLayoutObjects(slot, &count); now != nullptr && index < count)
            *LayoutObjectAt(index, now) = o;
        }
      }
      if (first < 0) first = index;
      InvalidateObject(&o, file);
    }
    if (first >= 0) {
      RecomputeGroupBoundsFrom(file, first);
      SetUndoKind(file, undoKind);
      LayoutStateOf(file)->selectedCount = CountSelectedObjects(file);
      SelectionChanged(file, 1, 0);
      SaveCachedLayoutObjects(slot);
    }
  }
  if (companions != nullptr) DisposeHandle(companions);
  if (objects != nullptr) DisposeHandle(objects);
  return ok;
}
