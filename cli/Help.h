// SPDX-License-Identifier: MIT
#pragma once
// The help pages, laid out by the program rather than by CLI11, whose layout
// differs from one version to the next: the same text wherever it is built.

#include <CLI/CLI.hpp>
#include <string>

/// Lays out a help page: the description, the usage line, the operands, the
/// options by group, the footer. A positional's type name is the text that
/// the usage line and the operands show for it.
/// Rows as every help page lays them out (HelpRow).
class THelpFormatter : public CLI::FormatterBase {
public:
    std::string make_help(const CLI::App* app, std::string name,
                          CLI::AppFormatMode mode) const override;
};
