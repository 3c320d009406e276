// Lays a layout out into pages: binds rows, breaks groups, raises events,
// flows sections over pages (growing and splitting text), computes
// summaries, then fills in page numbers and the page count.
#pragma once
#include "report/PageDocument.h"

#include <memory>

namespace qv::report {

class Layout;

class ReportRunner
{
public:
    explicit ReportRunner(Layout &layout);
    ~ReportRunner();
    PageDocumentPtr run();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace qv::report
