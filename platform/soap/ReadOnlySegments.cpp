// ReadOnlySegments: the loader's program headers of the object holding an
// address, its loadable segments that are not writable.
#include "platform/soap/ReadOnlySegments.h"

#include <link.h>

#include <cstdint>

namespace soap {
namespace {

struct Search {
    std::uintptr_t address;
    std::vector<std::span<const char>> segments;
};

int VisitObject(dl_phdr_info* info, std::size_t, void* data) {
    auto& search = *static_cast<Search*>(data);
    const auto segmentOf = [&](const ElfW(Phdr) & header) {
        return std::span<const char>(reinterpret_cast<const char*>(info->dlpi_addr + header.p_vaddr), header.p_memsz);
    };
    bool holds = false;
    for (ElfW(Half) i = 0; i < info->dlpi_phnum && !holds; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        const auto begin = static_cast<std::uintptr_t>(info->dlpi_addr + header.p_vaddr);
        holds = header.p_type == PT_LOAD && search.address >= begin && search.address - begin < header.p_memsz;
    }
    if (!holds) return 0;
    // Loadable segments stand in address order. Read-only ones with no
    // writable one between them are taken as one span: the loader reserves
    // an object's whole extent, so the padding between them is the object's
    // own and never anything else's.
    bool extend = false;
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type != PT_LOAD) continue;
        if ((header.p_flags & PF_W) != 0) {
            extend = false;
            continue;
        }
        const std::span<const char> segment = segmentOf(header);
        if (extend) {
            const std::span<const char> before = search.segments.back();
            search.segments.back() = {before.data(), static_cast<std::size_t>(segment.data() + segment.size() - before.data())};
        } else {
            search.segments.push_back(segment);
        }
        extend = true;
    }
    return 1;  // found: stop
}

}  // namespace

std::vector<std::span<const char>> ReadOnlySegmentsOf(const void* address) {
    Search search{reinterpret_cast<std::uintptr_t>(address), {}};
    dl_iterate_phdr(&VisitObject, &search);
    return search.segments;
}

}  // namespace soap
