#pragma once
// ETo alone for many records, each exactly as record_calculator::run gives it. Records
// of the standard methods wait in a block; when it is full (or flushed) their
// exponentials, powers and angles come from the vector routines for the whole block at
// once, and the rest of each record runs through run_standard's own steps. Records of
// the historical methods, and refused ones, are done at once.
#include <array>
#include <cstddef>

#include "core/record.h"
#include "core/standard_chain.h"

namespace vapomir {

class eto_block {
public:
    // The record's ETo (mm/d, NaN when it does not complete) goes to *eto, at once or by
    // the next flush. The record is copied.
    void add(const record& rec, double* eto);
    // Calculates the records waiting. Call it before reading their results.
    void flush();

private:
    void finish(std::size_t i);

    static constexpr std::size_t capacity = 128;
    struct lane {
        std::int16_t method = 0;
        all_readings readings{};
        reading_options options;
        standard::inputs inputs;
        double* eto = nullptr;
    };
    using column = std::array<double, capacity>;
    // The arguments of the waiting records' exponentials, power and angles, and their
    // values: one array per function.
    struct argument_arrays {
        column tmax, tmin, tmean, pressure_base, phi, cos_ws;
    };
    struct value_arrays {
        column exp_tmax, exp_tmin, exp_tmean, pressure_power, sin_phi, cos_phi, sunset_angle;
    };

    record_calculator historical_;
    standard::result result_; // the chain's intermediates, which ETo alone does not keep
    std::array<lane, capacity> lanes_;
    std::array<standard::detail::term_arguments, capacity> arguments_;
    argument_arrays in_;
    value_arrays out_;
    std::size_t waiting_ = 0;
};

} // namespace vapomir
