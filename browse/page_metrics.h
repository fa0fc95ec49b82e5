// The printable page and the paper around it, in points (1/72 inch), measured on the
// printer's device context; Letter with 36-point margins without one.
#pragma once

#include <cstdint>

#include "page_setup.h"
#include "tb_types.h"

struct PageMetrics {
  int16_t pageWidth, pageHeight;   // the printable area
  int16_t offsetX, offsetY;        // from the paper's edge to the printable area
  int16_t rightMargin, bottomMargin;
};

// The page geometry a file's window lays out, previews and prints with.
struct PageGeometry {
  int16_t verticalResolution, horizontalResolution;  // always 72
  int16_t pageWidth, pageHeight;
  Rect paperRect;  // relative to the printable area's top left: left and top negative
};

// dc nil: 540 x 720 with 36 on every side. Otherwise HORZRES x VERTRES and the physical
// page, all in points.
void GetPageMetrics(void* dc, PageMetrics* metrics);
// The setup's page rectangle (origin 0, 0) and the geometry from GetPageMetrics.
void ComputePageMetrics(PageSetup* setup, void* dc, PageGeometry* geometry);
// The stored DEVMODE merged into the program printer's settings, a device context made,
// measured (ComputePageMetrics) and deleted; without a printer the Letter defaults.
void FitPageSetupToPrinter(PageSetup* setup, PageGeometry* geometry);
// When a document window is made: the stored page setup under prefix of store (or the
// defaults) fitted to the printer into geometry; the in-memory settings are disposed.
void LoadDocumentPageSetup(FileNumber store, ConstStr255Param prefix, PageGeometry* geometry);
