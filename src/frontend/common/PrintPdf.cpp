#include "frontend/common/PrintPdf.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <bit>
#include <cstring>
#include <memory>
#include <utility>

#include "frontend/common/WholeFile.h"

namespace frontend {

namespace {

// The printer's pitch: 80 dots per inch across, 60 down; PDF counts 72 points to the inch.
constexpr double kPointsPerDotX = 72.0 / 80.0;
constexpr double kPointsPerDotY = 72.0 / 60.0;

struct SurfaceCloser {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextCloser {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceCloser>;
using Context = std::unique_ptr<cairo_t, ContextCloser>;

cairo_status_t appendTo(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

constexpr int kRowWords = pc98::PrintedPage::kWidthDots / 32;
static_assert(pc98::PrintedPage::kWidthDots % 32 == 0);

// The page's ink as a one-bit stencil: cairo puts it in the PDF as an image mask, a few
// kilobytes a page.
Surface stencilOf(const PrintPdf::Stencil& page) {
  constexpr int kWidth = pc98::PrintedPage::kWidthDots, kHeight = pc98::PrintedPage::kHeightDots;
  Surface mask(cairo_image_surface_create(CAIRO_FORMAT_A1, kWidth, kHeight));
  cairo_surface_flush(mask.get());
  unsigned char* data = cairo_image_surface_get_data(mask.get());
  const int stride = cairo_image_surface_get_stride(mask.get());
  for (int y = 0; y < kHeight; ++y)
    std::memcpy(data + static_cast<ptrdiff_t>(y) * stride, page.data() + y * kRowWords, kRowWords * 4);
  cairo_surface_mark_dirty(mask.get());
  return mask;
}

void drawPage(cairo_t* cr, const PrintPdf::Stencil& page) {
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  const Surface mask = stencilOf(page);
  cairo_save(cr);
  cairo_scale(cr, kPointsPerDotX, kPointsPerDotY);
  cairo_set_source_rgb(cr, 0, 0, 0);
  // Each dot stays a sharp square at any zoom, not a blur.
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(mask.get());
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
  cairo_mask(cr, pattern);
  cairo_pattern_destroy(pattern);
  cairo_restore(cr);
  cairo_show_page(cr);
}

// The document of `pages`; false with `error` set when cairo cannot make it.
bool encodePdf(const std::vector<PrintPdf::Stencil>& pages, std::string& pdf, std::string& error) {
  pdf.clear();
  {
    Surface surface(cairo_pdf_surface_create_for_stream(appendTo, &pdf,
                                                        pc98::PrintedPage::kWidthDots * kPointsPerDotX,
                                                        pc98::PrintedPage::kHeightDots * kPointsPerDotY));
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "mriview");
    const Context cr(cairo_create(surface.get()));
    for (const auto& page : pages) drawPage(cr.get(), page);
    cairo_surface_finish(surface.get());
    const cairo_status_t status = cairo_surface_status(surface.get());
    if (status != CAIRO_STATUS_SUCCESS) {
      error = cairo_status_to_string(status);
      return false;
    }
  }
  return true;
}

}  // namespace

PrintPdf::PrintPdf(const pc98::CharacterGenerator& font, std::filesystem::path file,
                   std::function<void(const std::string&)> error)
    : file_(std::move(file)),
      error_(std::move(error)),
      paper_(font, [this](const pc98::PrintedPage& page) { add(page); }) {}

// In cairo's A1 layout: 32 dots to a native word, the first in the low bit on a little-endian
// machine and in the high bit on a big-endian one. A page kept so is an eighth of its dots.
PrintPdf::Stencil PrintPdf::stencil(const pc98::PrintedPage& page) {
  Stencil words(static_cast<size_t>(kRowWords) * pc98::PrintedPage::kHeightDots);
  for (int y = 0; y < pc98::PrintedPage::kHeightDots; ++y)
    for (int x = 0; x < pc98::PrintedPage::kWidthDots; ++x) {
      if (!page.dot(x, y)) continue;
      const int bit = std::endian::native == std::endian::little ? x % 32 : 31 - x % 32;
      words[y * kRowWords + x / 32] |= 1u << bit;
    }
  return words;
}

void PrintPdf::add(const pc98::PrintedPage& page) {
  pages_.push_back(stencil(page));
  std::string pdf, error;
  if (!encodePdf(pages_, pdf, error)) {
    error_("cannot write " + file_.string() + ": " + error);
    return;
  }
  if (!replaceWholeFile(file_, pdf, error)) error_(error);
}

}  // namespace frontend
