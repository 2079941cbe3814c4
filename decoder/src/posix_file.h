// Small wrappers over POSIX files for the reader, the converter and the tool: voice files are
// regular files only, opened without blocking (a FIFO given as a voice file must not hang the
// caller); outputs are checked on the open descriptor before anything in them changes.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace brindle {

// An owned file descriptor; -1 when empty.
class FileHandle {
 public:
  FileHandle() = default;
  explicit FileHandle(int fd) : fd_(fd) {}
  FileHandle(FileHandle&& other) noexcept : fd_(other.release()) {}
  FileHandle& operator=(FileHandle&& other) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() { close(); }

  int get() const { return fd_; }
  bool isOpen() const { return fd_ >= 0; }
  int release();
  void close();

 private:
  int fd_ = -1;
};

// Opens an existing regular file for reading. On failure the handle is empty and errno tells
// why (EISDIR for a folder, EINVAL for any other kind of file that is not a regular file).
FileHandle OpenRegularFileForReading(const std::string& path);

// Opens a file to write into, creating a regular file when the name is free (`exclusive`: it
// must be). Nothing in the file changes yet: the caller checks what it opened, then empties it
// (EmptyRegularFile). Opening a FIFO without a reader fails at once (ENXIO) instead of waiting;
// once open, writes to a pipe or FIFO wait for the reader.
FileHandle OpenForWriting(const std::string& path, bool exclusive);

// Truncates a regular file to nothing; any other kind of file is left as it is.
bool EmptyRegularFile(int fd);

// True when both descriptors refer to the same file (device and inode).
bool SameFile(int first, int second);

// Size of an open file, or -1.
int64_t FileLength(int fd);

// Reads until `size` bytes or the end; returns the bytes read, or -1 on an error.
ssize_t ReadFully(int fd, void* buffer, size_t size);

// Writes all `size` bytes; false on an error (errno set), including a full disk.
bool WriteFully(int fd, const void* buffer, size_t size);

}  // namespace brindle
