#pragma once
// A message service for benchmark programs: a box would stop the run, so each one is counted, written
// to the standard error (the first twenty: a run that fails on every record does not flood it) and
// answered OK; choosers and input boxes are cancelled. Boxes starting with one of `silencios` (a
// run's expected closing boxes) are neither written nor counted.
#include "vb/MessageService.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <utility>

namespace testing_support {

class CajasAlError : public vb::MessageService {
public:
    explicit CajasAlError(QStringList silencios = {}) : m_silencios(std::move(silencios)) {}
    int MsgBox(const QString& prompt, int, const QString& title) override
    {
        const bool silenciada =
            std::any_of(m_silencios.begin(), m_silencios.end(), [&](const QString& s) { return prompt.startsWith(s); });
        if (!silenciada) {
            if (m_cajas < 20)
                std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(prompt));
            if (m_cajas++ == 0)
                m_primera = title + QStringLiteral(": ") + prompt;
        }
        return vb::vbOK;
    }
    bool InputBox(const QString&, const QString&, const QString&, QString&) override { return false; }
    bool OpenFile(const vb::FileChoice&, QString&) override { return false; }
    bool SaveFile(const vb::FileChoice&, QString&) override { return false; }
    bool ChooseFolder(const QString&, const QString&, QString&) override { return false; }
    bool ChoosePrinter(vb::PrinterChoice&) override { return false; }

    // The boxes written so far, and the first of them ("title: text").
    int Cajas() const { return m_cajas; }
    const QString& Primera() const { return m_primera; }

private:
    QStringList m_silencios;
    int m_cajas = 0;
    QString m_primera;
};

} // namespace testing_support
