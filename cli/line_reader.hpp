// SPDX-License-Identifier: MIT
// Reads a file descriptor line by line in large blocks, handing out each line in place
// (zero-terminated, without its line end) so that no line is copied or allocated.
#ifndef XNPREP_CLI_LINE_READER_HPP
#define XNPREP_CLI_LINE_READER_HPP

#include <cstddef>
#include <memory>

namespace xnprep::cli {

struct Line {
  char *text;        // zero-terminated at text[size]
  std::size_t size;  // without the line end
};

// Cuts the first line off text[0, size): a line ends at "\n" or "\r\n", and, when the input
// ends with text (`last`), a last line may lack it.  The line is zero-terminated in place,
// over its line end, or at text[size] for a last line without one, a byte that must be
// writable.  Returns the bytes the line took with its line end, or 0 when there is none.
std::size_t cut_line(char *text, std::size_t size, bool last, Line &line);

class LineReader {
 public:
  // before_wait runs whenever the reader is about to block on the descriptor, so that
  // output produced so far reaches an interactive user before more input is awaited.
  LineReader(int fd, void (*before_wait)(void *), void *context);

  // The next line, or false at the end of the input or after a read error.  A line ends
  // at "\n" or "\r\n"; the last line may lack it.  The line stays valid until the next
  // call.  Memory grows only with the longest line, never with the input.
  bool next(Line &line);

  // errno of a failed read, or 0.
  int error() const { return error_; }

 private:
  bool fill();

  int fd_;
  void (*before_wait_)(void *);
  void *context_;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_;
  std::size_t begin_ = 0;  // first unread byte
  std::size_t end_ = 0;    // end of the bytes read
  bool at_end_ = false;
  int error_ = 0;
};

}  // namespace xnprep::cli

#endif  // XNPREP_CLI_LINE_READER_HPP
