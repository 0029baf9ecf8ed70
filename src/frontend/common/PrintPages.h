#pragma once
// The printer's pages on the host: each page the renderer finishes becomes DIR/page-NNNN.png
// (black dots on white, one pixel per dot) under the next number not yet taken; an existing
// file is never overwritten.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "frontend/common/Outputs.h"
#include "pc98/PrinterPaper.h"

namespace frontend {

class PrintPages : public PrinterSink {
 public:
  struct Events {
    std::function<void(const std::filesystem::path&)> pageWritten;
    std::function<void(const std::string&)> error;  // the page is lost; printing goes on
  };

  PrintPages(const pc98::CharacterGenerator& font, std::filesystem::path directory, Events events);
  PrintPages(const PrintPages&) = delete;
  PrintPages& operator=(const PrintPages&) = delete;

  void printerByte(uint8_t byte) override { paper_.receive(byte); }
  // The part page still in the printer comes out.
  void printerEnd() override { paper_.finish(); }

 private:
  void write(const pc98::PrintedPage& page);

  std::filesystem::path directory_;
  Events events_;
  int nextNumber_ = 1;
  pc98::PrinterPaper paper_;
};

}  // namespace frontend
