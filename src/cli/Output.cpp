#include "cli/Output.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace cli {
namespace {

constexpr std::size_t BufferSize = std::size_t(1) << 16;

long writeSome(int descriptor, const char *data, std::size_t size)
{
#ifdef _WIN32
    return ::_write(descriptor, data, unsigned(size > (1u << 30) ? (1u << 30) : size));
#else
    return long(::write(descriptor, data, size));
#endif
}

} // namespace

DescriptorOutput::DescriptorOutput(int descriptor) : m_descriptor(descriptor), m_buffer(BufferSize)
{
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
}

DescriptorOutput::~DescriptorOutput()
{
    drain();
}

bool DescriptorOutput::writeAll(const char *data, std::size_t size)
{
    if (m_error != 0)
        return false;
    while (size > 0) {
        const long wrote = writeSome(m_descriptor, data, size);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0) {
            m_error = wrote < 0 ? errno : EIO;
            return false;
        }
        data += wrote;
        size -= std::size_t(wrote);
    }
    return true;
}

bool DescriptorOutput::drain()
{
    const std::size_t pending = std::size_t(pptr() - pbase());
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
    return pending == 0 || writeAll(m_buffer.data(), pending);
}

DescriptorOutput::int_type DescriptorOutput::overflow(int_type c)
{
    if (!drain())
        return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

std::streamsize DescriptorOutput::xsputn(const char *data, std::streamsize size)
{
    const auto room = std::streamsize(epptr() - pptr());
    if (size <= room) {
        std::memcpy(pptr(), data, std::size_t(size));
        pbump(int(size));
        return size;
    }
    if (!drain() || !writeAll(data, std::size_t(size)))
        return 0;
    return size;
}

int DescriptorOutput::sync()
{
    return drain() ? 0 : -1;
}

std::string outputFailure(std::ostream &out)
{
    out.flush();
    if (out)
        return {};
    if (const auto *descriptor = dynamic_cast<const DescriptorOutput *>(out.rdbuf());
        descriptor && descriptor->error() != 0)
        return std::strerror(descriptor->error());
    return "the output could not be written";
}

} // namespace cli
