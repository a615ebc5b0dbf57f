// THeapHole: room on the heap, below a block kept live, for what cairo takes
// and gives back on every page of a PDF document.
//
// For each page cairo records the page again (its PDF surface is a paginated
// one), then compresses the page's content through a new zlib state of
// about 270 KB (four blocks of 64 KB and the state itself) with a 32 KB
// buffer of its own, and frees all of it once the page is written; a page
// prepared for a writer is freed then too. Taken from the top of the heap,
// that memory goes back onto the top, and glibc gives the top back to the
// system as soon as a free leaves more than its trim threshold (128 KB
// unless raised) free there: the next page takes it from the system again
// and faults on every page of memory it touches (about 38 faults for each
// page of a listing written, 17 to 70 us each).
//
// A hole keeps that memory in the process without touching the process's
// allocator settings: it takes blocks from the heap, keeps the highest of
// them and frees the others. malloc serves a request from a free chunk that
// fits before it extends the top, so what a page takes is cut from the hole,
// and freed there it joins the hole again instead of the top, which the kept
// block holds in use. What the document keeps from page to page (cairo's
// objects, the text caches) fills the hole bit by bit, so the writer renews
// it before each page: a new hole is cut below a new highest block, and the
// block kept before is let go. Blocks are below malloc's mmap threshold
// (128 KB) so that they come from the heap. Letting the hole go frees the
// kept block, and the heap's top is then trimmed as usual.
//
//   reports::THeapHole hole;  // for as long as a document is written
//   ... before each page: hole.Renew();
#pragma once

namespace reports {

class THeapHole {
public:
    THeapHole();
    ~THeapHole();
    THeapHole(const THeapHole&) = delete;
    THeapHole& operator=(const THeapHole&) = delete;

    // A new hole below a new kept block; the one kept before is let go.
    void Renew();

private:
    void* kept_ = nullptr;
};

}  // namespace reports
