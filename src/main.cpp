// Program entry: hands over to the application layer.
#include "app/Application.h"

int main(int argc, char** argv)
{
    return runBrevanto(argc, argv);
}
