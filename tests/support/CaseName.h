// Test names for tables of cases: the case's description with spaces as underscores.
#pragma once
#include <string>

struct CaseName {
    template <class ParamInfo>
    std::string operator()(const ParamInfo& p) const {
        std::string name = p.param.what;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    }
};
