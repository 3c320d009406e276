// The editor control over the rich-text layer's reader and writer.
#include "runtime/QVEditorCtl.h"

#include "richtext/RichText.h"
#include "runtime/MFunctions.h"
#include "system/OutputFile.h"
#include "ui/FileDialogs.h"
#include "ui/UiServices.h"

#include <QDebug>
#include <QFile>
#include <QHBoxLayout>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace QvSeguimiento {
namespace {
const QString kFileFilter = QStringLiteral("Rich Text (*.rtf);;Text (*.txt)");
}

QVEditorCtl::QVEditorCtl(QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    const auto tool = [&](const char *name, const QString &caption) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        buttons->addWidget(b);
        return b;
    };
    cmdOpen = tool("cmdOpen", QStringLiteral("Abrir"));
    cmdSave = tool("cmdSave", QStringLiteral("Guardar"));
    cmdNew = tool("cmdNew", QStringLiteral("Nuevo"));
    buttons->addStretch();
    column->addLayout(buttons);
    m_edit = new QTextEdit(this);
    m_edit->setObjectName(QStringLiteral("txtEditor"));
    m_edit->setFrameShape(QFrame::NoFrame);
    m_edit->setAcceptRichText(true);
    column->addWidget(m_edit);
    connect(cmdOpen, &QToolButton::clicked, this, &QVEditorCtl::openFile);
    connect(cmdSave, &QToolButton::clicked, this, &QVEditorCtl::saveFile);
    connect(cmdNew, &QToolButton::clicked, m_edit, &QTextEdit::clear);
}

void QVEditorCtl::setTextRTF(const QString &text)
{
    qv::richtext::readRtf(text, m_edit->document());
    // A text put in is read from its beginning, not from where the reading
    // left the cursor (its end).
    m_edit->moveCursor(QTextCursor::Start);
    m_edit->ensureCursorVisible();
}

QString QVEditorCtl::textRTF() const { return qv::richtext::writeRtf(*m_edit->document()); }

QString QVEditorCtl::text() const { return m_edit->document()->toPlainText(); }

void QVEditorCtl::setReadOnly(bool readOnly)
{
    m_edit->setReadOnly(readOnly);
    cmdOpen->setEnabled(!readOnly);
    cmdNew->setEnabled(!readOnly);
}

bool QVEditorCtl::isReadOnly() const { return m_edit->isReadOnly(); }

void QVEditorCtl::setToolBarNotVisible(bool hidden)
{
    m_toolBarNotVisible = hidden;
    for (QToolButton *b : {cmdOpen, cmdSave, cmdNew})
        b->setVisible(!hidden);
}

QString QVEditorCtl::chooseFile(bool save)
{
    qv::ui::FileRequest request;
    request.save = save;
    request.title = save ? QStringLiteral("Guardar") : QStringLiteral("Abrir");
    request.filter = kFileFilter;
    const auto files = qv::ui::UiServices::instance().chooseFiles(this, request);
    if (!files)
        return {};
    // Our dialogs refuse these themselves; a service answering without one
    // (a script) is held to the same. The database's own files are never
    // read here nor written over: either would cost its locks, the second
    // the database itself.
    const QString why = qv::ui::refusedFileChoice(files->first(), save);
    if (why.isEmpty())
        return files->first();
    QvInformes::ShowMessage(why, 48, QStringLiteral("Quovant"), QvInformes::ModuleBuild::Seguimiento);
    return {};
}

void QVEditorCtl::openFile()
{
    QFile f(chooseFile(false));
    if (!f.fileName().isEmpty() && f.open(QIODevice::ReadOnly))
        setTextRTF(QString::fromLatin1(f.readAll()));
}

void QVEditorCtl::saveFile()
{
    // Written whole or not at all: a failed save keeps the earlier file.
    const QString name = chooseFile(true);
    QString error;
    if (!name.isEmpty() && !qv::sys::OutputFile::write(name, textRTF().toLatin1(), &error))
        qWarning().noquote() << "QVEditorCtl: cannot save" << name << error;
}

} // namespace QvSeguimiento
