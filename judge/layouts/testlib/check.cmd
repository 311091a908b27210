@rem SPDX-License-Identifier: MIT
@rem The same checker on Windows, beside shodovac-judge.exe.
@"%~dp0shodovac-judge.exe" testlib %*
