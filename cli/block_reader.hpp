// SPDX-License-Identifier: MIT
// Reads a file descriptor in blocks of whole lines, for worker threads to convert a block
// each while the next is read.
#ifndef XNPREP_CLI_BLOCK_READER_HPP
#define XNPREP_CLI_BLOCK_READER_HPP

#include <cstddef>
#include <vector>

namespace xnprep::cli {

struct Block {
  std::vector<char> bytes;  // the lines in [0, size), and at least one byte more
  std::size_t size = 0;
  bool last = false;  // the input ends with this block: its last line may lack a line end

  // The number of lines in the block, as cut_line (line_reader.hpp) cuts them.
  std::size_t line_count() const;
};

class BlockReader {
 public:
  // before_wait runs whenever the reader is about to block on the descriptor holding no
  // whole line: the caller then writes out the results of every line read so far, so that
  // a user typing lines sees each result before the tool waits for more.
  BlockReader(int fd, std::size_t block_size, void (*before_wait)(void *), void *context);

  // Fills block with the next whole lines: block_size bytes of them or a little more (a
  // line longer than that whole), or fewer when the input ends or has no more for now.
  // The block's storage is reused, and brought back near block_size after a long line.
  // False at the end of the input or after a read error.
  bool next(Block &block);

  // errno of a failed read, or 0.
  int error() const { return error_; }

 private:
  bool input_waiting() const;
  std::size_t read_some(char *into, std::size_t room);

  int fd_;
  std::size_t block_size_;
  void (*before_wait_)(void *);
  void *context_;
  std::vector<char> carry_;  // the start of a line that the previous block ended before
  bool at_end_ = false;
  int error_ = 0;
};

}  // namespace xnprep::cli

#endif  // XNPREP_CLI_BLOCK_READER_HPP
