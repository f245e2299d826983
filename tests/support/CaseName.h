// Test names for tables of cases: the case's description with spaces as underscores.
#pragma once
#include <string>

struct CaseName {
    template <class ParamInfo>
    std::string operator()(const ParamInfo& p) const {
        return Of(p.param.what);
    }
    static std::string Of(std::string what) {
        for (char& c : what)
            if (c == ' ') c = '_';
        return what;
    }
};
