/*
 * Measures the printable page and the paper around it in points and fits a stored page setup to
 * them. LoadDocumentPageSetup reads the setup, FitPageSetupToPrinter opens a device context from
 * its DEVMODE, and ComputePageMetrics writes the result both to the setup's device head and to the
 * caller's geometry. A null context follows the same path and yields the fixed defaults, so the
 * geometry gets filled either way.
 */
#include "page_metrics.h"

#include "printer_driver.h"
#include "printer_settings.h"

namespace {
constexpr int16_t kDefaultMargin = 36;
}

void GetPageMetrics(void* dc, PageMetrics* metrics) {
  if (dc == nullptr) {
    *metrics = {kDefaultPageWidth, kDefaultPageHeight, kDefaultMargin, kDefaultMargin,
                kDefaultMargin,    kDefaultMargin};
    return;
  }
  Point points[3] = {
      {int16_t(PrinterDeviceCap(dc, PrinterCap::kHorzRes)),
       int16_t(PrinterDeviceCap(dc, PrinterCap::kVertRes))},
      {int16_t(PrinterDeviceCap(dc, PrinterCap::kPhysicalWidth)),
       int16_t(PrinterDeviceCap(dc, PrinterCap::kPhysicalHeight))},
      {int16_t(PrinterDeviceCap(dc, PrinterCap::kPhysicalOffsetX)),
       int16_t(PrinterDeviceCap(dc, PrinterCap::kPhysicalOffsetY))},
  };
  DevicePixelsToPoints(dc, points, 3);
  metrics->pageWidth = points[0].h;
  metrics->pageHeight = points[0].v;
  metrics->offsetX = points[2].h;
  metrics->offsetY = points[2].v;
  // The far margins are what the paper has left: 612 wide less 540 printable less an offset of 36
  // leaves 36.
  metrics->rightMargin = int16_t(points[1].h - points[0].h - points[2].h);
  metrics->bottomMargin = int16_t(points[1].v - points[0].v - points[2].v);
}

void ComputePageMetrics(PageSetup* setup, void* dc, PageGeometry* geometry) {
  PageMetrics m;
  GetPageMetrics(dc, &m);
  Rect page = {0, 0, m.pageWidth, m.pageHeight};
  SetDevicePageRect(setup, &page);
  geometry->verticalResolution = geometry->horizontalResolution = 72;
  geometry->pageWidth = m.pageWidth;
  geometry->pageHeight = m.pageHeight;
  // The origin is the printable corner, so the defaults give -36, -36, 576, 756.
  geometry->paperRect = {int16_t(-m.offsetX), int16_t(-m.offsetY),
                         int16_t(m.pageWidth + m.rightMargin),
                         int16_t(m.pageHeight + m.bottomMargin)};
}

void FitPageSetupToPrinter(PageSetup* setup, PageGeometry* geometry) {
  PrinterBlocks blocks = {nullptr, nullptr};
  PreparePrinterSettings(setup->deviceData, &blocks, false);
  void* dc = CreatePrinterDCFromBlocks(&blocks);
  FreePrinterBlocks(&blocks);
  ComputePageMetrics(setup, dc, geometry);
  if (dc != nullptr) DeletePrinterDeviceContext(dc);
}

void LoadDocumentPageSetup(FileNumber store, ConstStr255Param prefix, PageGeometry* geometry) {
  // Zeroed because ReadPageSetup begins by disposing the handles it finds here.
  PageSetup setup{};
  ReadPageSetup(store, prefix, &setup);
  FitPageSetupToPrinter(&setup, geometry);
  geometry->verticalResolution = geometry->horizontalResolution = 72;
  DisposePageSetup(&setup);
}
