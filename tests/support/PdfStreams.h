// The streams of a PDF file, inflated: cairo deflates every one, and tests
// and benchmarks read a page's drawing back out of them.
#pragma once

#include <zlib.h>

#include <string>
#include <vector>

namespace reportstest {

// Each stream that inflates whole, in the order of the file; a stream that
// does not is left out.
inline std::vector<std::string> PdfStreams(const std::string& pdf) {
    std::vector<std::string> streams;
    for (size_t at = pdf.find("stream\n"); at != std::string::npos; at = pdf.find("stream\n", at + 1)) {
        if (at >= 3 && pdf.compare(at - 3, 3, "end") == 0) continue;
        const size_t begin = at + 7;
        const size_t end = pdf.find("endstream", begin);
        if (end == std::string::npos) break;
        z_stream z{};
        if (inflateInit(&z) != Z_OK) break;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(pdf.data() + begin));
        z.avail_in = static_cast<uInt>(end - begin);
        std::string out;
        char buffer[65536];
        int rc = Z_OK;
        while (rc == Z_OK) {
            z.next_out = reinterpret_cast<Bytef*>(buffer);
            z.avail_out = sizeof buffer;
            rc = inflate(&z, Z_NO_FLUSH);
            out.append(buffer, sizeof buffer - z.avail_out);
        }
        inflateEnd(&z);
        if (rc == Z_STREAM_END) streams.push_back(std::move(out));
        at = end;
    }
    return streams;
}

}  // namespace reportstest
