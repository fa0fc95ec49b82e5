// Merging one selected object into the current format (ComputeSelectionFormat, declared
// with Layout mode's click partners, walks the selection).
#pragma once

struct LayoutObject;

// Sets the object's type bit and ORs its option flags into the summary, then merges its
// attributes by type: a group not seen yet is copied into gDefaultFormat, a later one that
// differs adds its attributes to gMixedAttributes. A field of a related file first takes its
// kind and result type from that file's definition (a container loses its display style).
void MergeObjectFormat(LayoutObject* object);
