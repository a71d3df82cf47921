// The batch tool's CSV reader and the whole batch run over arbitrary input.
#include <cstdio>

#include "batch/batch_run.h"
#include "batch/csv_reader.h"
#include "fuzz_support.h"

namespace {

std::FILE* open_input(const std::string& bytes)
{
    // fmemopen refuses a zero-length buffer; an empty file is read from /dev/null.
    if (bytes.empty())
        return std::fopen("/dev/null", "rb");
    return fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
}

void read_all_records(const std::string& bytes, char delimiter, std::size_t max_record_bytes)
{
    std::FILE* in = open_input(bytes);
    // Small blocks put record and quote edges across block ends.
    vapomir::batch::csv_reader reader(in, delimiter, 16, max_record_bytes);
    vapomir::batch::csv_record rec;
    long last_line = 0;
    for (;;) {
        const auto status = reader.next(rec);
        if (status == vapomir::batch::csv_status::end || status == vapomir::batch::csv_status::read_error)
            break;
        if (status == vapomir::batch::csv_status::malformed) {
            fuzz::require(!reader.error().empty(), "malformed without a reason");
            continue;
        }
        fuzz::require(rec.line > last_line, "record lines must increase");
        fuzz::require(!rec.fields.empty(), "a record without fields");
        last_line = rec.line;
    }
    std::fclose(in);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::reader in(data, size);
    constexpr char delimiters[] = {',', ';', '\t', '|'};
    const auto flags = in.take<std::uint8_t>();
    const char delimiter = delimiters[flags % 4];
    const std::string bytes = in.rest();

    // A small record cap now and then makes long lines and long quoted records common.
    const std::size_t max_record_bytes =
        flags & 8 ? std::size_t{1} + flags / 16u : vapomir::batch::csv_reader::default_max_record_bytes;
    read_all_records(bytes, delimiter, max_record_bytes);

    vapomir::batch::run_options options;
    options.delimiter = delimiter;
    options.details = flags & 4;
    options.io_buffer_bytes = 4096;
    options.max_record_bytes = max_record_bytes;
    std::FILE* input = open_input(bytes);
    std::FILE* sink = std::fopen("/dev/null", "wb");
    const auto status = vapomir::batch::run_batch(input, sink, sink, options);
    fuzz::require(status == 0 || status == 1 || status == 2, "exit status");
    std::fclose(input);
    std::fclose(sink);
    return 0;
}
