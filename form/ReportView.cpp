// SPDX-License-Identifier: MIT
#include "form/ReportView.h"

#include "run/Presentation.h"

void ShowReport(const TRunReport& Report, std::string_view TimeStamp, IReportView& View) {
    for (const TRunMessage& m : RunMessages(Report)) {
        const std::string text = MessageText(Report, m, TimeStamp);
        switch (m.Place) {
            case TShownIn::Log:
                View.LogLine(text);
                break;
            case TShownIn::ErrorBox:
                View.ErrorBox(text);
                break;
            case TShownIn::InformationBox:
                View.InformationBox(text);
                break;
            case TShownIn::FailureBox:
                View.FailureBox(text);
                break;
            case TShownIn::WarningLine:
                break;
        }
    }
}
