#pragma once
// The desktop's document opener replaced, for a scope, by one that writes down the paths it is given
// and opens nothing; the previous opener comes back however the scope ends (a failed ASSERT too).
#include "win/DocumentOpener.h"

#include <QStringList>

#include <memory>

namespace testing_support {

class RecordingOpener {
public:
    // `result` is the recording opener's answer to every open.
    explicit RecordingOpener(bool result = true)
    {
        auto opener = std::make_unique<win::RecordingDocumentOpener>();
        opener->result = result;
        m_opened = opener->Opened();
        m_previous = win::SetDocumentOpener(std::move(opener));
    }
    ~RecordingOpener() { win::SetDocumentOpener(std::move(m_previous)); }
    RecordingOpener(const RecordingOpener&) = delete;
    RecordingOpener& operator=(const RecordingOpener&) = delete;

    // The paths given to the opener so far.
    const QStringList& Opened() const { return *m_opened; }

private:
    std::shared_ptr<QStringList> m_opened;
    std::unique_ptr<win::DocumentOpener> m_previous;
};

} // namespace testing_support
