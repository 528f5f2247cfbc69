#pragma once

#include <string>

#include "app/step_option_texts.h"
#include "app/subcommand.h"

namespace taon {

// The name of frame k (from 1): "movie.png" gives "movie-000001.png".
std::string FrameName(const std::string& output, int frame);

// "render": the picture the window draws for a state, in the view the window has after start-up,
// drawn without a display; with --frames, a numbered series of pictures for a video.
class RenderCommand : public Subcommand {
public:
    explicit RenderCommand(CLI::App& program);

    std::string Synopsis() const override;
    CLI::App& Parser() override { return parser_; }
    int Execute(const Console& console) override;

private:
    CLI::App& parser_;
    std::string input_, output_, size_, steps_ = "0", trail_, frames_, every_, follow_;
    StepOptionTexts stepOptions_;
    bool numbers_ = false, fit_ = false, quiet_ = false;
    CLI::Option* sizeOption_ = nullptr;
    CLI::Option* trailOption_ = nullptr;
    CLI::Option* framesOption_ = nullptr;
    CLI::Option* everyOption_ = nullptr;
    CLI::Option* followOption_ = nullptr;
};

} // namespace taon
