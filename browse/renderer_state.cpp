/*
 * Defines the shared drawing state and the reset of its per-object portion.
 */
#include "renderer_state.h"

#include <cstring>

RendererState Renderer = [] {
  RendererState state{};
  // Zero would name the first object as the edited one.
  state.editedObjectIndex = -1;
  return state;
}();

RecordCursor* DrawCursor = nullptr;

void ResetRendererObjectState() {
  Renderer.rowCursor = nullptr;
  std::memset(Renderer.rowRelationship, 0, sizeof Renderer.rowRelationship);
  Renderer.slideH = Renderer.slideV = 0;
  Renderer.portalRowsUsed = 0;
}
