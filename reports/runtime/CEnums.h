// The public enumerations of the reports module: export formats, paper
// sizes and orientations, as the host and the report members write them.
#pragma once

namespace QvInformes {

// 1 previews (or prints when Preview is false) in a report member, and saves
// the page document in ExecuteReport; DOC is written as RTF and converted.
enum RGExportFormat : int { TXT = 0, XDF = 1, PDF = 2, RTF = 3, XLS = 4, DOC = 5, HTM = 6 };

enum RGPaperSizes : int { Letter = 1, Legal = 5, A3 = 8, A4 = 9 };

enum RGPaperOrientation : int { Portrait = 1, Landscape = 2 };

} // namespace QvInformes
