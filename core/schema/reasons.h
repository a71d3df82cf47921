#pragma once
// Why a record is refused. Each check of a record is written once, over a collector of
// reasons: reason_text writes what the user reads, reason_flag keeps only whether there
// was any reason (a block of records that gives ETo alone), so the two cannot drift.
#include <string>
#include <string_view>

namespace vapomir {

// A refusal's reasons are joined with "; ".
void add_reason(std::string& text, std::string_view reason);
// Missing readings are named in one reason, "No value for tmax, wind".
void add_missing(std::string& list, std::string_view name);

class reason_flag {
public:
    static constexpr bool keeps_text = false;
    void add(std::string_view) { refused_ = true; }
    void missing(std::string_view) { refused_ = true; }
    void estimate(std::string_view) {}
    void close() {}
    bool any() const { return refused_; }

private:
    bool refused_ = false;
};

// Writes the reasons into a message, the missing readings as one last reason, and the
// estimates taken into a text of their own (when given one).
class reason_text {
public:
    static constexpr bool keeps_text = true;
    explicit reason_text(std::string& message, std::string* estimated = nullptr)
        : message_(message), estimated_(estimated)
    {
    }
    void add(std::string_view reason) { add_reason(message_, reason); }
    void missing(std::string_view name) { add_missing(missing_, name); }
    void estimate(std::string_view what)
    {
        if (estimated_)
            add_reason(*estimated_, what);
    }
    // The missing readings' reason goes last.
    void close()
    {
        if (!missing_.empty())
            add_reason(message_, missing_);
        missing_.clear();
    }
    bool any() const { return !message_.empty() || !missing_.empty(); }

private:
    std::string& message_;
    std::string* estimated_;
    std::string missing_;
};

} // namespace vapomir
