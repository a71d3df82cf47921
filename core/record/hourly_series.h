#pragma once
// The periods of one station given together (a column of a file, an array, one cell of
// a grid along its time axis), calculated in the order of their stamps with the
// station's night cloudiness carried from period to period. Each period gets exactly
// what run_hourly gives it when the periods are run one by one in time order.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/record/hourly_record.h"

namespace vapomir {

struct hourly_station {
    std::int16_t method = m_fao56;
    hourly::place place;
    hourly_options options;
    reading_options readings = default_reading_options();
};

// The positions of the stamps in time order; equal stamps keep their order.
std::vector<std::size_t> time_order(std::span<const std::int64_t> stamps);

// out[i] for the period stamped stamps[i] with readings[i]; the three are as long. The
// station's cloudiness starts from *carry and is left there after the last period, so
// that a long record given in parts (chunks of a grid along time) carries it across;
// without one it starts afresh from the night Rs/Rso.
void run_hourly_series(const hourly_station& station, std::span<const std::int64_t> stamps,
                       std::span<const hourly_readings> readings, std::span<hourly_outcome> out,
                       hourly::cloudiness_carry* carry = nullptr);

// One station's periods given one at a time in time order (the rows of a file): its
// night cloudiness, and the terms its periods share while its place stays the same.
// Each period gets the bits run_hourly gives it.
class hourly_station_rows {
public:
    explicit hourly_station_rows(double night_rs_rso);
    void run(std::int16_t method, const hourly::place& at, const hourly::period& p, const hourly_readings& r,
             const reading_options& opt, hourly_outcome& out);

private:
    hourly::cloudiness_carry carry_;
    hourly::place place_;
    std::optional<hourly::station_terms> shared_;
};

} // namespace vapomir
