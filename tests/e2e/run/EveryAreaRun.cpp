#include "tests/e2e/run/EveryAreaRun.h"

CEveryAreaRun::CEveryAreaRun() = default;
CEveryAreaRun::~CEveryAreaRun() = default;

bool CEveryAreaRun::Prepare()
{
    m_failure = "the every-area fixture is not built yet";
    return false;
}

int CEveryAreaRun::RunAccess()
{
    return -1;
}

std::string CEveryAreaRun::DataFolder() const
{
    return m_folder.Path("data");
}

std::string CEveryAreaRun::Record() const
{
    return m_folder.Exists("record.txt") ? m_folder.Read("record.txt") : "";
}
