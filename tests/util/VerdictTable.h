// SPDX-License-Identifier: MIT
#pragma once
// The judge commands' verdicts of tests/judge/verdicts.txt, run through a
// program as each judging system runs it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "util/RunProcess.h"
#include "util/TempDir.h"

// Reads a tab-separated table of judge cases and checks each by running a program as a child
// process. VerdictCases turns the table's lines into records, with Unescape decoding the answer
// and output texts. CheckVerdicts writes those texts into a temporary folder, orders the arguments
// as the command expects them, and maps the exit status or printed text to a word that must equal
// the case's verdict.
struct TVerdictCase {
    int Line = 0;
    std::string Command;
    std::vector<std::string> Args;
    std::string Answer, Output, Verdict, Why;
};

/// The escapes of the table: \n \r \t \v \f \0 \\ and \xHH.
inline std::string Unescape(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // A backslash that ends the text has nothing to escape and is kept.
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        const char n = s[++i];
        switch (n) {
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'v':
                out += '\v';
                break;
            case 'f':
                out += '\f';
                break;
            case '0':
                out += '\0';
                break;
            case 'x':
                // For \x41, stoi reads "41" in base 16 and gives 65; it throws when no hex digit
                // follows.
                out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
                i += 2;
                break;
            default:
                // The doubled backslash ends here, and so does an unknown letter, which loses its
                // backslash.
                out += n;
                break;
        }
    }
    return out;
}

inline std::vector<TVerdictCase> VerdictCases(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<TVerdictCase> cases;
    std::string line;
    // Skipped lines are counted too, so the number matches the line in the table file.
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f;
        for (std::size_t start = 0;;) {
            const std::size_t tab = line.find('\t', start);
            // In the last field tab is npos, and the huge length makes substr take the rest of the
            // line.
            f.push_back(line.substr(start, tab - start));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        // Short lines get empty fields, so the indexes up to f[5] are valid; further fields are
        // dropped.
        f.resize(6);
        TVerdictCase c{number, f[0], {}, Unescape(f[2]), Unescape(f[3]), f[4], f[5]};
        // Split on single spaces, as DOMjudge splits its compare arguments.
        for (std::size_t start = 0; !f[1].empty();) {
            const std::size_t space = f[1].find(' ', start);
            const std::string a = f[1].substr(start, space - start);
            // A pair of quotes in the table stands for an empty argument.
            c.Args.push_back(a == "\"\"" ? std::string() : a);
            if (space == std::string::npos) break;
            start = space + 1;
        }
        cases.push_back(std::move(c));
    }
    return cases;
}

/// Runs every case through Program (Prefix before the command, when the
/// program needs one) and checks its verdict in the command's convention.
inline void CheckVerdicts(const std::string& program, const std::string& table) {
    const std::vector<TVerdictCase> cases = VerdictCases(table);
    // A table that cannot be opened yields no cases, and without this the loop would pass having
    // checked nothing.
    ASSERT_GT(cases.size(), 50u);
    for (const TVerdictCase& c : cases) {
        SCOPED_TRACE("verdicts.txt:" + std::to_string(c.Line) + " " + c.Why);
        TTempDir dir;
        const std::string input = dir.Write("input", "");
        const std::string answer = dir.Write("answer", c.Answer);
        const std::string output = dir.Write("output", c.Output);
        const std::string feedback = (dir.Path() / "feedback").string();
        std::filesystem::create_directory(feedback);
        std::vector<std::string> args{c.Command};
        std::string verdict;
        if (c.Command == "validate") {
            args.insert(args.end(), {input, answer, feedback});
            args.insert(args.end(), c.Args.begin(), c.Args.end());
            // This command gets the tested output on standard input, not as a file argument.
            const TProcessResult r = RunProcess(program, args, dir, {}, output);
            verdict = r.ExitCode == 42 ? "ok" : r.ExitCode == 43 ? "wa" : "fail";
            // The mapping above turns a crash into "fail" as well; this accepts only 2 as an
            // orderly failure.
            EXPECT_TRUE(r.ExitCode == 42 || r.ExitCode == 43 || r.ExitCode == 2) << r.ExitCode;
        } else if (c.Command == "testlib") {
            args.insert(args.end(), c.Args.begin(), c.Args.end());
            args.insert(args.end(), {input, output, answer});
            const TProcessResult r = RunProcess(program, args, dir);
            const char* names[] = {"ok", "wa", "pe", "fail"};
            // RunProcess gives -1 when the program did not start and 128 plus the signal when it
            // was killed, both outside the names.
            verdict = r.ExitCode >= 0 && r.ExitCode <= 3 ? names[r.ExitCode] : "crash";
        } else {
            args.insert(args.end(), {input, answer, output});
            args.insert(args.end(), c.Args.begin(), c.Args.end());
            const TProcessResult r = RunProcess(program, args, dir);
            // Here a zero exit status covers both verdicts, and the printed score tells them
            // apart.
            verdict = r.ExitCode != 0 ? "fail" : r.Out == "1.0\n" ? "ok" : "wa";
        }
        EXPECT_EQ(verdict, c.Verdict);
    }
}
