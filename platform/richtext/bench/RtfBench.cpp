// Throughput of reading and writing RTF: a report converts one stored text
// per row, so a long document read many times is the case that matters.
#include "richtext/RichText.h"

#include <QGuiApplication>
#include <QTextDocument>
#include <benchmark/benchmark.h>

using namespace qv::richtext;

namespace {

// About 100 KB: paragraphs with bold, italic, colour and accents.
QString longDocument()
{
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 "
                                 "Arial;}}{\\colortbl ;\\red255\\green0\\blue0;}\\viewkind4\\uc1\\pard\\f0\\fs20 ");
    for (int i = 0; i < 800; ++i)
        rtf += QStringLiteral("Observaci\\'f3n %1: el \\b arqueo\\b0  de \\i caja\\i0  no se "
                              "\\cf1 concili\\'f3\\cf0  en el per\\'edodo.\\par\n")
                   .arg(i);
    rtf += u'}';
    return rtf;
}

void BM_RtfToPlainText(benchmark::State &state)
{
    const QString rtf = longDocument();
    for (auto _ : state)
        benchmark::DoNotOptimize(rtfToPlainText(rtf));
    state.SetBytesProcessed(state.iterations() * rtf.size());
}
BENCHMARK(BM_RtfToPlainText);

void BM_ReadRtf(benchmark::State &state)
{
    const QString rtf = longDocument();
    for (auto _ : state) {
        QTextDocument doc;
        readRtf(rtf, &doc);
        benchmark::DoNotOptimize(doc.blockCount());
    }
    state.SetBytesProcessed(state.iterations() * rtf.size());
}
BENCHMARK(BM_ReadRtf);

void BM_WriteRtf(benchmark::State &state)
{
    QTextDocument doc;
    readRtf(longDocument(), &doc);
    for (auto _ : state)
        benchmark::DoNotOptimize(writeRtf(doc));
}
BENCHMARK(BM_WriteRtf);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
