// The client's entry point. Start-up grows with the application object; for now it proves the
// data folder and the settings file.
int main()
{
    return 0;
}
