// ReadOnlySegments: the loader's program headers of the object holding an
// address, its loadable segments that are not writable, and its whole place.
#include "platform/soap/ReadOnlySegments.h"

#include <link.h>

#include <algorithm>
#include <cstdint>

namespace soap {
namespace {

struct Search {
    std::uintptr_t address;
    std::vector<std::span<const char>> segments;
    std::span<const char> whole;
};

bool HoldsAddress(const dl_phdr_info* info, std::uintptr_t address) {
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        const auto begin = static_cast<std::uintptr_t>(info->dlpi_addr + header.p_vaddr);
        if (header.p_type == PT_LOAD && address >= begin && address - begin < header.p_memsz) return true;
    }
    return false;
}

int VisitObject(dl_phdr_info* info, std::size_t, void* data) {
    auto& search = *static_cast<Search*>(data);
    const auto segmentOf = [&](const ElfW(Phdr) & header) {
        return std::span<const char>(reinterpret_cast<const char*>(info->dlpi_addr + header.p_vaddr), header.p_memsz);
    };
    if (!HoldsAddress(info, search.address)) return 0;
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

int VisitWholeObject(dl_phdr_info* info, std::size_t, void* data) {
    auto& search = *static_cast<Search*>(data);
    if (!HoldsAddress(info, search.address)) return 0;
    std::uintptr_t begin = UINTPTR_MAX, end = 0;
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type != PT_LOAD) continue;
        const auto start = static_cast<std::uintptr_t>(info->dlpi_addr + header.p_vaddr);
        begin = std::min(begin, start);
        end = std::max(end, start + header.p_memsz);
    }
    search.whole = {reinterpret_cast<const char*>(begin), end - begin};
    return 1;
}

}  // namespace

std::vector<std::span<const char>> ReadOnlySegmentsOf(const void* address) {
    Search search{reinterpret_cast<std::uintptr_t>(address), {}, {}};
    dl_iterate_phdr(&VisitObject, &search);
    return search.segments;
}

std::span<const char> LoadedObjectOf(const void* address) {
    Search search{reinterpret_cast<std::uintptr_t>(address), {}, {}};
    dl_iterate_phdr(&VisitWholeObject, &search);
    return search.whole;
}

bool Holds(std::span<const char> object, const void* address) {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    const auto begin = reinterpret_cast<std::uintptr_t>(object.data());
    return at >= begin && at - begin < object.size();
}

}  // namespace soap
