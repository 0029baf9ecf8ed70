#pragma once
// The printer's pages of a run as one PDF document at the paper's true size: each dot of a page
// is a black square 1/80 inch wide and 1/60 inch tall. After every page the whole document is
// written again beside the file and renamed over it, so the file is always a complete document
// holding every page so far; a crash loses nothing that was printed.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "frontend/common/Outputs.h"
#include "pc98/PrinterPaper.h"

namespace frontend {

class PrintPdf : public PrinterSink {
 public:
  // error: the document could not be written; the pages stay and the next page tries again.
  PrintPdf(const pc98::CharacterGenerator& font, std::filesystem::path file,
           std::function<void(const std::string&)> error);
  PrintPdf(const PrintPdf&) = delete;
  PrintPdf& operator=(const PrintPdf&) = delete;

  void printerByte(uint8_t byte) override { paper_.receive(byte); }
  void printerEnd() override { paper_.finish(); }

  // A page's dots, one bit each, as cairo's one-bit images hold them.
  using Stencil = std::vector<uint32_t>;

 private:
  static Stencil stencil(const pc98::PrintedPage& page);
  void add(const pc98::PrintedPage& page);

  std::filesystem::path file_;
  std::function<void(const std::string&)> error_;
  std::vector<Stencil> pages_;
  pc98::PrinterPaper paper_;
};

}  // namespace frontend
