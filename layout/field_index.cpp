/*
 * Builds and checks the index that tells which objects of a layout show which field, directly, in
 * merged text or through a portal. CheckLayoutFieldIndex has it rebuilt when it is missing, so
 * other code invalidates it simply by deleting it. RebuildLayoutFieldIndex first collects the
 * portals, then goes through the objects once, writing index entries, draw hints, tab order and
 * the member lists of portals and parts together. These results are stored at the end, since they
 * all depend on the same object order and positions.
 */
#include "field_index.h"

#include <cstring>
#include <vector>

#include "cursor_stack.h"
#include "draw_hints.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "field_values.h"
#include "file_record.h"
#include "repetition_frames.h"
#include "layout_access.h"
#include "layout_mode_services.h"
#include "layout_object_cache.h"
#include "layout_objects.h"
#include "layout_parts.h"
#include "layout_storage.h"
#include "layout_window_state.h"
#include "letter_hex.h"
#include "object_records.h"
#include "relationships.h"
#include "scoped_file_number.h"
#include "stored_record_access.h"
#include "structure_catalog.h"
#include "tab_order.h"
#include "tb_memory.h"

namespace {

constexpr uint8_t kContainerResult = 5;
constexpr uint16_t kSlidingObject = 0x0030;
constexpr uint16_t kPortalScrollBar = 0x0001;
// The longest decoded merge key accepted, in bytes.
constexpr int kMergeKeyMax = 15;

// A field key or relationship id as objects hold it: a key of at most 5 bytes.
bool ComponentFits(const unsigned char* key) { return key[0] <= kObjectKeyMax; }

// What an object without a style record is read as: no pen, fill or baselines.
void NoFieldStyle(unsigned char* style) {
  std::memset(style, 0, kFieldStyleSize);
  style[kStylePen] = style[kStyleFill] = style[kStyleBaseline] = kTransparentPattern;
}
void NoPortalStyle(unsigned char* style) {
  std::memset(style, 0, kPortalStyleSize);
  style[kPortalStylePen] = style[kPortalStyleFill] = style[kPortalStyleAlternate] = kTransparentPattern;
}

// What the steps of one rebuild share. It also serves as the context of the merge field callback,
// which learns the object from objectIndex, so that must be set before an object is scanned.
struct Rebuilding {
  FileRecord* file;
  FileNumber index;
  int16_t slot;
  int16_t objectIndex;
};

// Called by ScanMergeFields for a field found in the text; the entry's value sets it apart from a
// field object's entry, which has none.
void IndexMergeField(const unsigned char* relationshipId, const unsigned char* fieldKey,
                     void* context) {
  const Rebuilding* r = static_cast<const Rebuilding*>(context);
  WriteFieldIndexEntry(r->index, relationshipId, fieldKey, r->objectIndex, kMergeFieldEntry);
}

void IndexMergeFields(const Rebuilding& r, const LayoutObject* object) {
  FieldValue text{};
  text.data = NewHandle(0);
  if (text.data == nullptr) return;
  if (ReadObjectText(&text, object, r.slot, r.file) && text.length > 0 &&
      text.length <= GetHandleSize(text.data)) {
    // Locked because the scan holds a plain pointer into the text while the callback writes to the
    // database, which may move memory.
    HLock(text.data);
    ScanMergeFields(reinterpret_cast<const unsigned char*>(*text.data), text.length,
                    IndexMergeField, const_cast<Rebuilding*>(&r));
    HUnlock(text.data);
  }
  DisposeFieldValue(&text);
  DisposeHandle(text.data);
}

// The hints and index entries of object i, by its type.
void ComputeDrawHints(const Rebuilding& r, Handle objects, int16_t count, int16_t i) {
  LayoutObject* o = LayoutObjectAt(i, objects);
  OwnAppearance own{};
  switch (o->objectType) {
    case kFieldObject: {
      const unsigned char none[1] = {0};
      // WriteFieldIndexEntry refuses an id that is too long, so such an object is entered without
      // a relationship.
      WriteFieldIndexEntry(r.index, ComponentFits(o->field.relationshipId) ? o->field.relationshipId : none,
                           o->field.fieldKey, i, 0);
      // ApplyFieldChangeToLayouts passes over objects that have a relationship, so kind and result
      // type of a field in another file are brought up to date here.
      FileRecord* related = nullptr;
      if (o->field.relationshipId[0] != 0 && ComponentFits(o->field.relationshipId) &&
          GetRelatedFile(r.file, o->field.relationshipId, false, &related) && related != nullptr &&
          related != r.file) {
        GetFieldKindAndType(related, o->field.fieldKey, &o->field.fieldKind, &o->field.resultType);
        if (o->field.resultType == kContainerResult) o->field.displayStyle = 0;
      }
      unsigned char style[kFieldStyleSize];
      // The defaults go in first and stay if the object has no style to read.
      NoFieldStyle(style);
      ReadObjectStyle(style, o, r.slot);
      own = FieldAppearance(style, o->field.resultType);
      break;
    }
    case kTextObject:
      IndexMergeFields(r, o);
      o = LayoutObjectAt(i, objects);
      own.ownFill = o->text.fill.pattern != kTransparentPattern;
      break;
    case kPortalObject: {
      unsigned char style[kPortalStyleSize];
      NoPortalStyle(style);
      ReadObjectStyle(style, o, r.slot);
      own = PortalAppearance(style, o->portal.portalFlags);
      break;
    }
    default:
      // Other types have no index entry and keep their hints.
      return;
  }
  SetDrawHints(objects, count, i, own);
}

// Portals and their members, collected in object order and written at the end.
struct PortalList {
  // A portal's object index, the area that claims members, and the indexes of the objects claimed.
  int16_t portal;
  Rect firstRow;
  std::vector<int16_t> members;
};

// The inside of a portal's first row: the frame of one row out of rows, less what the pen and the
// scroll bar take. A row count below 1 is read as 1.
Rect FirstRowContent(const Rebuilding& r, const LayoutObject* portal) {
  const int16_t rows = portal->portal.rows < 1 ? int16_t(1) : portal->portal.rows;
  Rect frame, content;
  Point step;
  RepetitionFrameInLayout(&portal->bounds, rows, rows, 1, &frame, &step);
  unsigned char style[kPortalStyleSize];
  NoPortalStyle(style);
  ReadObjectStyle(style, portal, r.slot);
  // The pen width is stored as a byte but read as signed, so 0xFF counts as -1.
  RowContentInLayout(&frame, int16_t(int8_t(style[kPortalStylePen + 1])),
                        (portal->portal.portalFlags & kPortalScrollBar) != 0, &content);
  return content;
}

// Left and top belong to the rectangle, right and bottom do not, so a point on the border of two
// adjoining rows lies in just one.
bool HoldsPoint(const Rect& r, int16_t h, int16_t v) {
  return h >= r.left && h < r.right && v >= r.top && v < r.bottom;
}

// An object belongs to the first listed portal whose first row holds its top left corner; its size
// does not matter. With a row from 100 to 300 across, an object starting at 299 can be a member
// and one starting at 300 cannot.
bool AddToPortalList(std::vector<PortalList>& portals, Handle objects, int16_t i) {
  LayoutObject* o = LayoutObjectAt(i, objects);
  for (PortalList& p : portals) {
    if (!HoldsPoint(p.firstRow, o->bounds.left, o->bounds.top)) continue;
    p.members.push_back(i);
    o->portalIndex = p.portal;
    // A member drawn on an opaque portal takes over that hint.
    if (LayoutObjectAt(p.portal, objects)->optionFlags & kHintOpaque) o->optionFlags |= kHintOpaque;
    return true;
  }
  return false;
}

// Gives the object to the part whose band holds its top edge. A part at 100 with height 50 takes
// tops from 100 to 149; an object at 150 falls to the next. An object outside the bands is entered
// nowhere.
void AddToPartList(PartList* parts, Handle objects, int16_t i) {
  LayoutObject* o = LayoutObjectAt(i, objects);
  for (int16_t p = 0; p < parts->count; ++p) {
    LayoutPart* part = PartAt(parts, p);
    if (!(part->partTop <= o->bounds.top && o->bounds.top < int32_t(part->partTop) + part->partHeight))
      continue;
    // The part is marked as sliding as soon as one of its objects slides.
    if (o->optionFlags & kSlidingObject) part->partFlags |= kPartSliding;
    // On a part filled with a colour other than white the background is not plain, so the hint is
    // taken back.
    if (part->partFill[0] > kTransparentPattern && !IsWhite(part->partFill + 2))
      o->optionFlags &= uint16_t(~kHintPlainBackground);
    AppendCachedWord(part->objectListSlot, i);
    return;
  }
}

// The index level of the window's current layout, below the number standing on its level.
bool OnCurrentLayoutLevel(FileRecord* file, FileNumber level) {
  return level != kNoFileNumber && OpenCachedLayoutLevel(level, LayoutStateOf(file)->layoutSlot);
}

}  // namespace

// Enters one object under a field. The file's own fields lie directly on the index level, as field
// key, then object; related ones lie deeper, as related entries, relationship, field key, then
// object. Levels are made on the way where needed. Keys of more than 5 bytes are left out.
void WriteFieldIndexEntry(FileNumber indexLevel, const unsigned char* relationshipId,
                          const unsigned char* fieldKey, int16_t objectIndex, uint8_t value) {
  if (!ComponentFits(fieldKey) || (relationshipId != nullptr && !ComponentFits(relationshipId)))
    return;
  ScopedFileNumber related, relationship, field;
  if (related.n == kNoFileNumber || relationship.n == kNoFileNumber || field.n == kNoFileNumber)
    return;
  FileNumber parent = indexLevel;
  if (relationshipId != nullptr && relationshipId[0] != 0) {
    KindKey relatedKey;
    MakeKindKey(relatedKey, kRelatedEntriesKind);
    DbGetOrPutPtr(indexLevel, relatedKey, related.n);
    DbGetOrPutPtr(related.n, relationshipId, relationship.n);
    parent = relationship.n;
  }
  DbGetOrPutPtr(parent, fieldKey, field.n);
  unsigned char objectKey[4];
  MakeWordKeyOf(objectIndex, objectKey);
  // A plain field object is just a key without data. Another entry stores a counted string of one
  // byte, so value v becomes 1, v.
  if (value == 0) {
    DbPutKey(field.n, objectKey);
  } else {
    const unsigned char stored[2] = {1, value};
    DbPutData(field.n, objectKey, stored, 2);
  }
}

// Finds merge fields stored as two opening brackets, the byte 1, a letter-hex key and two closing
// brackets, and reports their parts through found. Text that looks similar but does not decode is
// skipped without a report.
void ScanMergeFields(const unsigned char* text, int32_t length,
                     void (*found)(const unsigned char*, const unsigned char*, void*),
                     void* context) {
  int32_t p = 0;
  while (p <= length - 4) {
    if (!(text[p] == '<' && text[p + 1] == '<' && text[p + 2] == 0x01)) {
      ++p;
      continue;
    }
    int32_t close = -1;
    for (int32_t q = p + 3; q + 1 < length; ++q)
      if (text[q] == '>' && text[q + 1] == '>') {
        close = q;
        break;
      }
    // The token runs from the byte 1 up to the closing brackets. With p at 10 and close at 20 it
    // is bytes 12 to 19, so 8 long.
    const int32_t tokenLength = close - (p + 2);
    Str255 token, decoded;
    if (close < 0 || tokenLength > 255) {
      // Advances by one byte only, because a real token may begin inside the text just rejected.
      ++p;
      continue;
    }
    token[0] = uint8_t(tokenLength);
    std::memcpy(token + 1, text + p + 2, size_t(tokenLength));
    // The decoded bytes must themselves be a counted string filling the whole: if 6 bytes were
    // decoded, the first of them has to be 5.
    if (!DecodeLetterHex(decoded, token, kMergeKeyMax) || decoded[0] < 2 ||
        decoded[0] != decoded[1] + 1) {
      ++p;
      continue;
    }
    Str255 relationshipId, fieldKey;
    int16_t repetition = 1;
    SplitFieldRefKey(decoded + 1, relationshipId, fieldKey, &repetition);
    if (ComponentFits(fieldKey) && ComponentFits(relationshipId))
      found(relationshipId, fieldKey, context);
    // Continues behind the closing brackets, so nothing inside an accepted token is scanned again.
    p = close + 2;
  }
}

// Needs the layout's objects and its database level; if either is unavailable, nothing is rebuilt.
// The objects are acquired and released here, and the cursor pushed is popped on both paths.
void RebuildLayoutFieldIndex(FileRecord* file) {
  Handle objects = nullptr;
  int16_t count = 0;
  if (!AcquireLayoutObjects(file, &objects, &count)) return;
  PushCursor(4);
  LayoutWindowState* state = LayoutStateOf(file);
  ScopedFileNumber level, index;
  KindKey indexKey;
  MakeKindKey(indexKey, kFieldIndexKind);
  if (index.n != kNoFileNumber && OnCurrentLayoutLevel(file, level.n)) {
    DbPutPtr(level.n, indexKey, index.n);
    PartList* parts = PartListOf(file);
    if (parts->parts != nullptr) RecomputePartTops(file);  // the parts' bands, as stored
    // Pointers into both blocks are used across calls that may allocate, so they are locked for
    // the two passes.
    if (parts->parts != nullptr) HLock(parts->parts);
    HLock(objects);
    Rebuilding r{file, index.n, state->layoutSlot, -1};
    // Parts and portals start with empty lists.
    for (int16_t p = 0; parts->parts != nullptr && p < parts->count; ++p) {
      LayoutPart* part = PartAt(parts, p);
      // The flag is set again by AddToPartList if a sliding object is still there.
      part->partFlags &= uint16_t(~kPartSliding);
      EmptyCachedWordArray(part->objectListSlot);
    }
    std::vector<PortalList> portals;
    // Portals are collected before any object is placed, because a member may come earlier in the
    // object order than its portal.
    for (int16_t i = 0; i < count; ++i) {
      LayoutObject* o = LayoutObjectAt(i, objects);
      if (o->objectType != kPortalObject || (o->stateFlags & kObjectDeleted)) continue;
      // Drops the old member list; the new one is written after the second pass.
      WriteObjectWordList(file, o, nullptr);
      o = LayoutObjectAt(i, objects);
      if (o->portal.relationshipId[0] != 0) {
        // Stands where a field key would, so the portal itself is found under its relationship.
        const unsigned char portalKey[3] = {2, 1, kRelatedEntriesKind};
        WriteFieldIndexEntry(index.n, o->portal.relationshipId, portalKey, i, kPortalEntry);
      }
      portals.push_back({i, FirstRowContent(r, o), {}});
    }
    // The tab order must be opened before the first field is added and finished after the last.
    BeginTabOrderRebuild(level.n, file);
    for (int16_t i = 0; i < count; ++i) {
      LayoutObject* o = LayoutObjectAt(i, objects);
      if (o->stateFlags & kObjectDeleted) continue;
      // An object that has left its portal must not keep the old index, so membership starts from
      // none.
      o->portalIndex = -1;
      r.objectIndex = i;
      const uint8_t type = o->objectType;
      if (type == kFieldObject) {
        ComputeDrawHints(r, objects, count, i);
        AddObjectToTabOrderRebuild(file, i, LayoutObjectAt(i, objects));
      } else if ((type == kTextObject && (o->text.textOptions & kTextHasMergeFields)) ||
                 type == kPortalObject) {
        ComputeDrawHints(r, objects, count, i);
      }
      // An object claimed by a portal goes into that portal's list and not into a part's; portals
      // themselves are listed in their part.
      if (type != kPortalObject && !portals.empty() && AddToPortalList(portals, objects, i))
        continue;
      if (parts->parts != nullptr) AddToPartList(parts, objects, i);
    }
    HUnlock(objects);
    if (parts->parts != nullptr) HUnlock(parts->parts);
    for (PortalList& p : portals) {
      // Two bytes per member index, in object order. A portal without members still gets a list,
      // an empty one.
      Handle words = NewHandle(Size(p.members.size() * 2));
      if (words == nullptr) continue;
      if (!p.members.empty()) std::memcpy(*words, p.members.data(), p.members.size() * 2);
      WriteObjectWordList(file, LayoutObjectAt(p.portal, objects), words);
      DisposeHandle(words);
    }
    FinishTabOrderRebuild(file);
    StoreLayoutParts(file, level.n);
    // Saved after the lists and hints have been set, so the stored objects carry them.
    SaveCachedLayoutObjects(state->layoutSlot);
  }
  PopCursor();
  ReleaseLayoutObjects(file, &objects);
}

// Works on the per-user store, whereas ApplyFieldChangeToLayouts drops the index in the main
// store. A layout without a copy there is left alone.
void DeleteLayoutFieldIndex(const unsigned char* layoutKey, FileRecord* file) {
  if (layoutKey == nullptr || layoutKey[0] == 0 || layoutKey[0] > kLayoutKeyMax) return;
  ScopedFileNumber layouts, level;
  if (layouts.n == kNoFileNumber || level.n == kNoFileNumber) return;
  unsigned char levelsKey[6];
  LayoutsLevelKey(levelsKey);
  if (!DbFindPtr(file->userStateStore, levelsKey, layouts.n) ||
      !DbFindPtr(layouts.n, layoutKey, level.n))
    return;
  KindKey indexKey;
  MakeKindKey(indexKey, kFieldIndexKind);
  DbDelete(level.n, indexKey);
}

void CheckLayoutFieldIndex(FileRecord* file, Boolean recheck) {
  LayoutWindowState* state = LayoutStateOf(file);
  // A negative slot means that no layout is loaded.
  if (state->layoutSlot < 0) return;
  bool present = false;
  {
    // The inner block gives the file number back before the rebuild takes numbers of its own.
    ScopedFileNumber level;
    KindKey indexKey;
    MakeKindKey(indexKey, kFieldIndexKind);
    present = OnCurrentLayoutLevel(file, level.n) && DbExists(level.n, indexKey);
  }
  if (!present) {
    RebuildLayoutFieldIndex(file);
    // Access results obtained before the rebuild may not match the new index, so the check is
    // forced.
    recheck = true;
  }
  CheckLayoutAccess(file, recheck);
  ComputePartSummary(file);
}
