// SPDX-License-Identifier: MIT
#pragma once
// A run's report as a window shows it: the places a window has for the run's
// messages, and the one walk that puts each message in its place. A command
// line's warning line is no place of a window's.

#include <string>
#include <string_view>

#include "run/Verification.h"

/// The places where a window shows a run's messages. Texts are UTF-8.
class IReportView {
public:
    virtual ~IReportView() = default;
    /// A line below the log's last one.
    virtual void LogLine(const std::string& Text) = 0;
    /// The error box, closed before the next message.
    virtual void ErrorBox(const std::string& Text) = 0;
    /// The information box: the verdict when a reference matched.
    virtual void InformationBox(const std::string& Text) = 0;
    /// The failure box: the run ended without a verdict (its text without the
    /// full stop, which the box adds).
    virtual void FailureBox(const std::string& Text) = 0;
};

/// Shows Report's messages in View, in their order; TimeStamp is the load
/// line's, as the window formats the report's LoadedAt.
void ShowReport(const TRunReport& Report, std::string_view TimeStamp, IReportView& View);
