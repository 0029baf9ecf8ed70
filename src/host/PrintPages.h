#pragma once
// The printer's pages on the host: each page the renderer finishes becomes DIR/page-NNNN.png
// (black dots on white, one pixel per dot) under the next number not yet taken; an existing
// file is never overwritten.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "host/PrintRenderer.h"

namespace host {

class PrintPages {
 public:
  struct Events {
    std::function<void(const std::filesystem::path&)> pageWritten;
    std::function<void(const std::string&)> error;  // the page is lost; printing goes on
  };

  PrintPages(const pc98::CharacterGenerator& font, std::filesystem::path directory, Events events);
  PrintPages(const PrintPages&) = delete;
  PrintPages& operator=(const PrintPages&) = delete;

  // The printer byte sink.
  void receive(uint8_t byte) { renderer_.receive(byte); }
  // At the end of the run: the part page still in the printer.
  void finish() { renderer_.finish(); }

 private:
  void write(const PrintedPage& page);

  std::filesystem::path directory_;
  Events events_;
  int nextNumber_ = 1;
  PrintRenderer renderer_;
};

// Writes a page as an 8-bit greyscale PNG to a file opened for writing; false on failure.
bool writePagePng(std::FILE* file, const PrintedPage& page);

}  // namespace host
