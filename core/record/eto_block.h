#pragma once
// ETo alone for many records, each exactly as record_calculator::run gives it. Records
// of the standard methods wait in a block. When it is full (or flushed), the block's
// arithmetic runs over arrays, a quantity to an array and two records at a time, by the
// same equations as one record's; the exponentials, powers and angles come from the
// vector routines for the whole block at once; and each record is checked and its
// readings chosen by run_standard's own steps. Records of the historical methods, and
// refused ones, are done at once.
#include <array>
#include <cstddef>
#include <cstdint>

#include "core/record/record.h"
#include "core/standard/standard_chain.h"

namespace vapomir {

class eto_block {
public:
    // The record's ETo (mm/d, NaN when it does not complete) goes to *eto, at once or by
    // the next flush. The record is copied.
    void add(const record& rec, double* eto);
    // Calculates the records waiting. Call it before reading their results.
    void flush();

private:
    void prepare(std::size_t i);
    void balance(std::int16_t method, std::size_t lanes);

    // Even, as the arrays are read two lanes at a time. A lane past the last record of
    // an odd count is worked out too, from whatever it holds, and never read.
    static constexpr std::size_t capacity = 128;
    struct lane {
        std::int16_t method = 0;
        all_readings readings{};
        reading_options options;
        standard::inputs inputs;
        double* eto = nullptr;
        bool prepared = false; // checked and prepared, its energy balance to be taken
    };
    using column = std::array<double, capacity>;
    // The energy balance's other inputs, as each record chose them, and its results.
    struct energy_arrays {
        column ea, u2, rs, rs_rso, g, eto, zero_when_finite;
    };

    record_calculator historical_;
    standard::result result_; // the chain's intermediates, which ETo alone does not keep
    std::array<lane, capacity> lanes_;
    standard::detail::term_lanes<capacity> terms_;
    energy_arrays energy_{}; // zeros at first, so that no lane is ever read unset
    std::size_t waiting_ = 0;
};

} // namespace vapomir
