#pragma once

namespace xumexam {

enum class Backend
{
    Sqlite,
    Postgres
};

} // namespace xumexam
