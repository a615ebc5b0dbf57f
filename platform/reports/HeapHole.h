// THeapHole: room on the heap, below a block kept live, for the compression
// state cairo makes afresh for each stream of a PDF document.
//
// cairo compresses a PDF page's content (and each font, picture and mask)
// through a new zlib state of about 270 KB (four blocks of 64 KB and the
// state itself), with a 32 KB buffer of its own, and frees both when the
// stream ends. Taken from the top of the heap, that memory is freed back onto
// the top, and glibc gives the top back to the system as soon as a free
// leaves more than its trim threshold (128 KB unless raised) free there: each
// page then takes the memory from the system again and faults on every page
// of it that zlib touches (about 20 faults a page, 17 to 70 us each).
//
// A hole keeps that memory in the process without touching the process's
// allocator settings: it takes blocks from the heap, keeps the highest of
// them and frees the others. malloc serves a request from a free chunk that
// fits before it extends the top, so the streams' blocks are cut from the
// hole, and freed there they join it again instead of the top, which the
// kept block holds in use. Blocks are below malloc's mmap threshold (128 KB)
// so that they come from the heap. Letting the hole go frees the kept block,
// and the heap's top is then trimmed as usual.
//
//   reports::THeapHole hole;  // for as long as a document is written
#pragma once

namespace reports {

class THeapHole {
public:
    THeapHole();
    ~THeapHole();
    THeapHole(const THeapHole&) = delete;
    THeapHole& operator=(const THeapHole&) = delete;

private:
    void* kept_ = nullptr;
};

}  // namespace reports
