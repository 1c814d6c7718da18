#pragma once
// The companion's standard output as a stream that remembers why a write failed: a full
// disk or a closed pipe is an error of the command, reported with the system's words,
// never a silent exit.

#include <cstddef>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace cli {

// A stream buffer that writes to an open file descriptor (standard output: 1).
class DescriptorOutput : public std::streambuf {
public:
    explicit DescriptorOutput(int descriptor);
    ~DescriptorOutput() override;
    DescriptorOutput(const DescriptorOutput &) = delete;
    DescriptorOutput &operator=(const DescriptorOutput &) = delete;

    // The error number of the first write that failed, or 0.
    int error() const { return m_error; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char *data, std::streamsize size) override;
    int sync() override;

private:
    bool drain();
    bool writeAll(const char *data, std::size_t size);

    int m_descriptor;
    int m_error = 0;
    std::vector<char> m_buffer;
};

// Why writing to `out` failed, in the system's words when it can tell ("No space left
// on device"); empty when the stream is good after a flush.
std::string outputFailure(std::ostream &out);

} // namespace cli
