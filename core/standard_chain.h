#pragma once
// Inside the core only: the chain both standard methods share. Each method passes its
// own forms; every equation stays in fao56.cpp or asce.cpp.
#include "core/standard_methods.h"

namespace vapomir::standard::detail {

// The forms that differ between the methods.
struct method_forms {
    double (*slope)(double t);
    double (*limit_relative_shortwave)(double rs_rso);
    double (*net_longwave)(double tmax, double tmin, double ea, double rs_rso);
    double (*reference_et)(double delta, double rn, double g, double gamma, double tmean,
                           double u2, double es, double ea);
    bool monthly;              // whether a monthly period is offered
    bool grass_resistances;    // whether 70 s/m and 208/u2 describe the reference
};

// The first reading out of its range, or ok.
status check_inputs(const inputs& in);
// ETo and its intermediates for in, with the given forms.
result run_chain(const inputs& in, const method_forms& forms);

} // namespace vapomir::standard::detail
