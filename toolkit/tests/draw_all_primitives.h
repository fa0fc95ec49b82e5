// Draws one of every drawing primitive of a port into a device context (Wine tests).
#pragma once

void DrawAllPrimitives(void* dc, int width, int height);
