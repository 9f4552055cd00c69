#pragma once
// A message service for benchmark programs: a box would stop the run, so each one is written to the
// standard error and answered OK; choosers and input boxes are cancelled. Boxes starting with
// `silencio` (a run's expected closing box) are not written.
#include "vb/MessageService.h"

#include <QString>
#include <cstdio>

namespace testing_support {

class CajasAlError : public vb::MessageService {
public:
    explicit CajasAlError(QString silencio = QString()) : m_silencio(std::move(silencio)) {}
    int MsgBox(const QString& prompt, int, const QString& title) override
    {
        if (m_silencio.isEmpty() || !prompt.startsWith(m_silencio))
            std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(prompt));
        return vb::vbOK;
    }
    bool InputBox(const QString&, const QString&, const QString&, QString&) override { return false; }
    bool OpenFile(const vb::FileChoice&, QString&) override { return false; }
    bool SaveFile(const vb::FileChoice&, QString&) override { return false; }
    bool ChooseFolder(const QString&, const QString&, QString&) override { return false; }
    bool ChoosePrinter(vb::PrinterChoice&) override { return false; }

private:
    QString m_silencio;
};

} // namespace testing_support
