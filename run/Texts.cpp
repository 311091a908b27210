// SPDX-License-Identifier: MIT
#include "run/Texts.h"

std::string FilledText(std::string_view Template,
                       std::initializer_list<std::pair<std::string_view, std::string>> Parts) {
    std::string s;
    while (!Template.empty()) {
        bool replaced = false;
        for (const auto& [marker, by] : Parts) {
            if (!Template.starts_with(marker)) continue;
            s += by;
            Template.remove_prefix(marker.size());
            replaced = true;
            break;
        }
        if (replaced) continue;
        s += Template.front();
        Template.remove_prefix(1);
    }
    return s;
}
