/*
 * Turns the argument list after the program's name into a CommandLine, and throws Failure with
 * kBadCommandLine through refuse for anything unusable. parseCommandLine first scans for --help or
 * -h, then reads the command word. It then collects each option's raw text into an optional slot,
 * accepting an option only for the commands it belongs to and refusing repeats. Values are
 * converted and range-checked by companyOf, numberOf and dateOf only after the loop, so an unknown
 * option is reported before a malformed value. Period commands are finished by periodCommand, and
 * helpText holds the usage text.
 */
#include "command_line.h"

#include "engine/quota_period.h"
#include "exit_status.h"

#include <QRegularExpression>
#include <optional>

namespace cli {

namespace {

// Never returns, so code after a failed check is reached only when that check passed; every
// rejection in this file goes through here.
[[noreturn]] void refuse(const QString& message) {
    throw Failure(kBadCommandLine, message.toStdString());
}

// Accepts only text that toInt reads as a whole number above 0. "0" and "-3" are refused, and so
// is "12a", because toInt fails on it.
int companyOf(const QString& text) {
    bool ok = false;
    const int company = text.toInt(&ok);
    if (!ok || company <= 0)
        refuse(QStringLiteral("--empresa espera o código da empresa, um número inteiro positivo, não \"%1\"")
                   .arg(text));
    return company;
}

// A whole number of an option within its range.
int numberOf(const QString& option, const QString& text, int lowest, int highest) {
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok || number < lowest || number > highest)
        refuse(QStringLiteral("%1 espera um número inteiro de %2 a %3, não \"%4\"")
                   .arg(option)
                   .arg(lowest)
                   .arg(highest)
                   .arg(text));
    return number;
}

// Needs both the exact shape of four, two and two digits and a real calendar date. The pattern
// rejects other forms that Qt::ISODate may read, and isValid rejects days such as a 30th of
// February. The option argument only names the option in the message.
QDate dateOf(const QString& text, const QString& option = QStringLiteral("--data")) {
    // Static, so the pattern is built once and reused on every call.
    static const QRegularExpression shape(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    const QDate date = QDate::fromString(text, Qt::ISODate);
    if (!shape.match(text).hasMatch() || !date.isValid())
        refuse(QStringLiteral("%1 espera uma data AAAA-MM-DD, não \"%2\"").arg(option, text));
    return date;
}

// The options of a period plan as given.
struct PlanOptions {
    // Each slot holds an option's text as typed, empty when the option was absent. This lets
    // periodCommand tell a missing option from one given as 0.
    std::optional<QString> product, part, quantity, total, weeks, weekSource, percent;
};

// Takes the line by value, with its command already set, and returns the filled copy. For both
// period commands it converts the company, converts both dates, checks the period length and
// refuses any file. Only the planning command goes on past the carry-over return.
CommandLine periodCommand(CommandLine line, const QString& company, const std::optional<QString>& conninfo,
                          const std::optional<QString>& from, const std::optional<QString>& to,
                          const QStringList& files, const PlanOptions& options) {
    const QString command =
        line.command == Command::Plan ? QStringLiteral("planejar") : QStringLiteral("transportar");
    line.company = companyOf(company);
    line.conninfo = conninfo.value_or(QString());
    if (!from || !to)
        refuse(QStringLiteral("falta --de AAAA-MM-DD --ate AAAA-MM-DD, as datas do período"));
    line.date = dateOf(*from, QStringLiteral("--de"));
    line.periodEnd = dateOf(*to, QStringLiteral("--ate"));
    // daysTo counts the days between the dates, so a period spans daysTo + 1 dates. This check
    // therefore allows from 1 to kMaxPeriodDays dates. Equal --de and --ate give daysTo 0, which
    // is one date; an end before the start is refused.
    if (line.periodEnd < line.date || line.date.daysTo(line.periodEnd) >= quota::kMaxPeriodDays)
        refuse(QStringLiteral("o período vai de --de a --ate, de 1 a %1 datas").arg(quota::kMaxPeriodDays));
    if (!files.isEmpty())
        refuse(
            QStringLiteral("%1 não lê nem grava arquivo: %2").arg(command, files.join(QStringLiteral(", "))));
    // Carry-over has no plan options to check, because the parsing loop accepts them only for
    // planejar.
    if (line.command == Command::CarryOver)
        return line;
    // Exactly one plan kind must be given. None gives 0 and --quantidade with --total gives 2, and
    // both are refused.
    const int given = int(options.quantity.has_value()) + int(options.total.has_value()) +
                      int(options.weekSource.has_value());
    if (given != 1)
        refuse(
            QStringLiteral("planejar pede uma de --quantidade N, --total N ou --copiar-semana AAAA-MM-DD"));
    if (options.weekSource) {
        line.planKind = PeriodPlanKind::WeekCopy;
        line.weekSource = dateOf(*options.weekSource, QStringLiteral("--copiar-semana"));
        if (options.percent)
            line.percent = numberOf(QStringLiteral("--percentual"), *options.percent, 1, 1000);
        // A week copy copies every product and part, so any option that narrows or spreads the
        // plan is refused with it.
        if (options.product || options.part || options.weeks)
            refuse(QStringLiteral(
                "--copiar-semana copia a semana inteira: sem --produto, --parte ou --semanas"));
        return line;
    }
    // This point is reached only for the quantity or total kinds, which take no percentage.
    if (options.percent)
        refuse(QStringLiteral("--percentual só vale com --copiar-semana"));
    if (!options.product)
        refuse(QStringLiteral("--quantidade e --total pedem --produto P"));
    // Both remaining kinds need a product. The part is optional, and leaving it at 0 means every
    // part the login may see.
    line.product = numberOf(QStringLiteral("--produto"), *options.product, 1, 999999999);
    if (options.part)
        line.part = numberOf(QStringLiteral("--parte"), *options.part, 1, 999999999);
    if (options.quantity) {
        line.planKind = PeriodPlanKind::SameQuota;
        // 0 is allowed here, unlike the product and part, so a plan can set quotas to zero.
        line.quantity = numberOf(QStringLiteral("--quantidade"), *options.quantity, 0, 999999999);
        if (options.weeks)
            refuse(QStringLiteral("--semanas só vale com --total"));
    } else {
        line.planKind = PeriodPlanKind::Spread;
        line.quantity = numberOf(QStringLiteral("--total"), *options.total, 0, 999999999);
        // Without --semanas the default of 4 in CommandLine stays.
        if (options.weeks)
            line.weeks = numberOf(QStringLiteral("--semanas"), *options.weeks, 1, 52);
    }
    return line;
}

} // namespace

// Returns either a Help line with every other field at its default or a fully checked line; the
// caller never gets a partly checked one.
CommandLine parseCommandLine(const QStringList& arguments) {
    CommandLine line;
    // The help scan runs before anything else, so a bad value next to --help is never reported. It
    // stops at "--", so a -h after it is read later as a file name.
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--"))
            break;
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
            return line;
    }
    if (arguments.isEmpty())
        refuse(
            QStringLiteral("falta o comando: importar, exportar, copiar, planejar, transportar ou desfazer"));
    // The command word must come first. An option placed before it is reported as an unknown
    // command.
    const QString& command = arguments.constFirst();
    if (command == QLatin1String("importar"))
        line.command = Command::Import;
    else if (command == QLatin1String("exportar"))
        line.command = Command::Export;
    else if (command == QLatin1String("copiar"))
        line.command = Command::Copy;
    else if (command == QLatin1String("planejar"))
        line.command = Command::Plan;
    else if (command == QLatin1String("transportar"))
        line.command = Command::CarryOver;
    else if (command == QLatin1String("desfazer"))
        line.command = Command::Undo;
    else
        refuse(QStringLiteral("comando desconhecido \"%1\": use importar, exportar, copiar, planejar, "
                              "transportar ou desfazer")
                   .arg(command));
    // These flags decide which options each command accepts in the loop below.
    const bool copy = line.command == Command::Copy;
    const bool plan = line.command == Command::Plan;
    const bool period = plan || line.command == Command::CarryOver;
    const bool undo = line.command == Command::Undo;

    std::optional<QString> company, date, source, productLine, percent;
    std::optional<QString> periodEnd, product, part, quantity, total, weeks, weekSource, operation;
    std::optional<QString> conninfo;
    QStringList files;
    bool optionsEnded = false;
    // Starts at 1 to skip the command word. The index is also advanced inside value when an option
    // takes the next argument.
    for (qsizetype index = 1; index < arguments.size(); ++index) {
        const QString& argument = arguments[index];
        // A lone "-", anything not starting with "-", and everything after "--" are kept as files.
        // Their count is checked per command after the loop.
        if (optionsEnded || argument == QLatin1String("-") || !argument.startsWith(u'-')) {
            files.append(argument);
            continue;
        }
        if (argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        // "--name value" or "--name=value".
        const qsizetype equals = argument.indexOf(u'=');
        // Splits at the first "=". "--empresa=12" gives the name "--empresa" and the value "12".
        // "--de=" gives an empty value, which dateOf refuses later.
        const QString name = equals < 0 ? argument : argument.left(equals);
        // Without "=" it consumes the next argument even if that starts with "-". So "--empresa
        // -5" reaches companyOf and is refused there, not here.
        const auto value = [&]() -> QString {
            if (equals >= 0)
                return argument.mid(equals + 1);
            if (index + 1 >= arguments.size())
                refuse(QStringLiteral("%1 espera um valor").arg(name));
            return arguments[++index];
        };
        // Refuses a second occurrence even when it repeats the same value. The check runs before
        // value, so no argument is consumed first.
        const auto once = [&](std::optional<QString>& slot) {
            if (slot)
                refuse(QStringLiteral("%1 repetido").arg(name));
            slot = value();
        };
        if (name == QLatin1String("--conninfo")) {
            once(conninfo);
        } else if (name == QLatin1String("--empresa") && !undo) {
            once(company);
        } else if (name == QLatin1String("--data") && !undo) {
            once(date);
        } else if (name == QLatin1String("--operacao") && undo) {
            once(operation);
        } else if (name == QLatin1String("--incluir-conflitos") && undo) {
            // A flag refuses "=value" but does not look at the next argument, which is then read
            // as a file or option. A flag given twice is accepted.
            if (equals >= 0)
                refuse(QStringLiteral("--incluir-conflitos não leva valor"));
            line.includeConflicts = true;
        } else if (name == QLatin1String("--validar") && line.command == Command::Import) {
            if (equals >= 0)
                refuse(QStringLiteral("--validar não leva valor"));
            line.validateOnly = true;
        } else if (name == QLatin1String("--de") && (copy || period)) {
            once(source);
        } else if (name == QLatin1String("--linha") && copy) {
            once(productLine);
        } else if (name == QLatin1String("--percentual") && (copy || plan)) {
            once(percent);
        } else if (name == QLatin1String("--ate") && period) {
            once(periodEnd);
        } else if (name == QLatin1String("--produto") && plan) {
            once(product);
        } else if (name == QLatin1String("--parte") && plan) {
            once(part);
        } else if (name == QLatin1String("--quantidade") && plan) {
            once(quantity);
        } else if (name == QLatin1String("--total") && plan) {
            once(total);
        } else if (name == QLatin1String("--semanas") && plan) {
            once(weeks);
        } else if (name == QLatin1String("--copiar-semana") && plan) {
            once(weekSource);
        } else if (name == QLatin1String("--visualizar") && (copy || period || undo)) {
            if (equals >= 0)
                refuse(QStringLiteral("--visualizar não leva valor"));
            line.previewOnly = true;
        } else {
            refuse(QStringLiteral("opção desconhecida para %1: %2").arg(command, name));
        }
    }

    // An absent --conninfo leaves an empty string, which leaves every setting to libpq's own
    // sources.
    line.conninfo = conninfo.value_or(QString());
    // Undo needs no company or date; those options were refused in the loop for desfazer.
    if (undo) {
        if (!operation)
            refuse(QStringLiteral("falta --operacao ID, a operação a desfazer"));
        // The upper bound is the largest 32-bit signed int, the highest value numberOf can take.
        line.operation = numberOf(QStringLiteral("--operacao"), *operation, 1, 2147483647);
        if (!files.isEmpty())
            refuse(QStringLiteral("desfazer não lê nem grava arquivo: %1")
                       .arg(files.join(QStringLiteral(", "))));
        return line;
    }
    // The company is required before the period branch, but its text is converted later, here for
    // the other commands and in periodCommand for periods.
    if (!company)
        refuse(QStringLiteral("falta --empresa N"));
    if (period)
        return periodCommand(line, *company, conninfo, source, periodEnd, files,
                             {product, part, quantity, total, weeks, weekSource, percent});
    // Import, export and copy all need --data. For copiar it is the day being filled.
    if (!date)
        refuse(QStringLiteral("falta --data AAAA-MM-DD"));
    line.company = companyOf(*company);
    line.date = dateOf(*date);
    if (copy) {
        if (!source)
            refuse(QStringLiteral("falta --de AAAA-MM-DD, a data do dia copiado"));
        line.sourceDate = dateOf(*source, QStringLiteral("--de"));
        // Copying a day onto itself is refused before any database work.
        if (line.sourceDate == line.date)
            refuse(QStringLiteral("--de e --data são o mesmo dia"));
        // Line and percent keep their defaults of 0 (every line) and 100 when omitted.
        if (productLine)
            line.line = numberOf(QStringLiteral("--linha"), *productLine, 1, 999999999);
        if (percent)
            line.percent = numberOf(QStringLiteral("--percentual"), *percent, 1, 1000);
        if (!files.isEmpty())
            refuse(
                QStringLiteral("copiar não lê nem grava arquivo: %1").arg(files.join(QStringLiteral(", "))));
        return line;
    }
    // Import and export need exactly one file. Only the export name's extension is checked here,
    // without regard to case, so "DIA.XLSX" passes and "dia.csv" is refused.
    if (files.isEmpty())
        refuse(QStringLiteral("falta o arquivo da planilha"));
    if (files.size() > 1)
        refuse(QStringLiteral("um arquivo só, não %1: %2")
                   .arg(files.size())
                   .arg(files.join(QStringLiteral(", "))));
    line.file = files.constFirst();
    if (line.command == Command::Export && !line.file.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive) &&
        !line.file.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
        refuse(QStringLiteral("o arquivo exportado termina em .xlsx ou .xls: %1").arg(line.file));
    return line;
}

// The text is fixed, and the exit-status numbers it lists are written out here rather than read
// from exit_status.h. Any change to a status or option must also be made in this text.
QString helpText() {
    return QStringLiteral(
        "Uso:\n"
        "  cota-quota importar [--conninfo TEXTO] --empresa N --data AAAA-MM-DD [--validar] ARQUIVO\n"
        "  cota-quota exportar [--conninfo TEXTO] --empresa N --data AAAA-MM-DD ARQUIVO.xlsx|ARQUIVO.xls\n"
        "  cota-quota copiar [--conninfo TEXTO] --empresa N --de AAAA-MM-DD --data AAAA-MM-DD\n"
        "                    [--linha N] [--percentual P] [--visualizar]\n"
        "  cota-quota planejar [--conninfo TEXTO] --empresa N --de AAAA-MM-DD --ate AAAA-MM-DD\n"
        "                      (--quantidade N --produto P [--parte K]\n"
        "                       | --total N --produto P [--parte K] [--semanas N]\n"
        "                       | --copiar-semana AAAA-MM-DD [--percentual P]) [--visualizar]\n"
        "  cota-quota transportar [--conninfo TEXTO] --empresa N --de AAAA-MM-DD --ate AAAA-MM-DD\n"
        "                         [--visualizar]\n"
        "  cota-quota desfazer [--conninfo TEXTO] --operacao ID [--incluir-conflitos] [--visualizar]\n"
        "  cota-quota --help\n"
        "\n"
        "Importa ou exporta a cota de estoque comercial do dia comum (sem campanha) de uma empresa\n"
        "numa data.\n"
        "\n"
        "importar  Lê e confere a planilha inteira (.xls, .xlsx ou .xlsm) no leiaute do modo da empresa:\n"
        "          por produto (P), matriz de produtos por região (R) ou linhas de produto e setor (S).\n"
        "          Grava as quantidades aceitas numa só transação, por cima das cotas já gravadas: tudo\n"
        "          ou nada. Na saída padrão, uma linha por quantidade recusada ou com aviso,\n"
        "          \"linha<TAB>célula<TAB>motivo\" (o motivo começa por \"recusada:\" ou \"aviso:\"), e\n"
        "          por fim uma linha de resumo. Quantidade menor que a vendida é gravada com aviso.\n"
        "          --validar   confere e relata sem gravar nada; a saída é a da importação.\n"
        "exportar  Grava a grade de produtos do dia como a tela a exporta (faixas, títulos e formatos),\n"
        "          na planilha \"Produtos\". Nos modos R e S grava também as linhas de região ou setor\n"
        "          de cada produto numa segunda planilha do mesmo arquivo, \"Regiões\" ou \"Setores\".\n"
        "copiar    Preenche as cotas do dia --data com as do dia --de da mesma empresa: todos os\n"
        "          produtos ou só os da --linha N, quantidades vezes --percentual P (100 se omitido)\n"
        "          em unidades inteiras, pesos pelo peso líquido; nos modos R e S, cada região ou setor.\n"
        "          Na saída padrão, a prévia: uma linha por cota, \"código<TAB>região ou setor<TAB>\n"
        "          cota atual<TAB>cota nova<TAB>vendido e reservado<TAB>aviso\", e uma linha de resumo.\n"
        "          Grava tudo numa só transação, cada cota só se ainda for a lida na prévia.\n"
        "          --visualizar   mostra a prévia sem gravar nada.\n"
        "planejar  Planeja as cotas do período de --de a --ate (de 1 a 31 datas) nas datas que aceitam\n"
        "          cota (não bloqueadas nem de campanha); a data sem dia de cota ganha o dia na gravação,\n"
        "          com as regras do calendário para um dia novo. Uma destas:\n"
        "          --quantidade N --produto P   a mesma cota N em cada data, para o produto P (nos modos\n"
        "                         R e S para cada região ou setor dele, ou só para --parte K).\n"
        "          --total N --produto P   o total N do período repartido entre as datas pelo padrão de\n"
        "                         vendas por dia da semana das --semanas N (4 se omitido) anteriores ao\n"
        "                         período, em unidades inteiras que somam N (partes iguais sem vendas);\n"
        "                         nos modos R e S pede --parte K.\n"
        "          --copiar-semana AAAA-MM-DD   as cotas acima de 0 dos sete dias a partir dessa data\n"
        "                         vezes --percentual P (100 se omitido) nos mesmos dias da semana\n"
        "                         seguinte, nas datas dela que estão no período.\n"
        "          Na saída padrão, a prévia: uma linha por cota alterada, \"data<TAB>código<TAB>região\n"
        "          ou setor<TAB>cota atual<TAB>cota nova<TAB>vendido e reservado<TAB>aviso\", e uma linha\n"
        "          de resumo. Grava todas as datas numa só transação, cada cota só se ainda for a lida na\n"
        "          prévia: tudo ou nada. --visualizar mostra a prévia sem gravar nada.\n"
        "transportar  Aplica a regra de transporte da empresa às datas de --de a --ate: a sobra (cota\n"
        "          menos vendido e reservado) de cada dia somada ao próximo dia aberto, ou o excesso\n"
        "          vendido tirado dele; o dia aberto que passa a sobra adiante fica com o vendido. Prévia,\n"
        "          gravação e --visualizar como em planejar; no histórico, cada quantidade transportada\n"
        "          aparece como transporte.\n"
        "desfazer  Volta cada cota alterada pela operação --operacao ID (gravação, importação, cópia,\n"
        "          rateio...; o histórico da data lista as operações) ao valor que tinha antes dela,\n"
        "          numa só transação, como uma gravação. Uma cota alterada de novo depois dela é um\n"
        "          conflito e fica como está, a não ser com --incluir-conflitos. Na saída padrão, uma\n"
        "          linha por cota, \"data<TAB>código<TAB>região ou setor<TAB>cota atual<TAB>cota\n"
        "          anterior<TAB>situação\" (\"volta\", \"conflito\", \"conflito, volta\" ou \"já está\"),\n"
        "          e uma linha de resumo.\n"
        "          --visualizar   mostra o que voltaria sem gravar nada.\n"
        "\n"
        "Opções:\n"
        "  --conninfo TEXTO  Conexão libpq (texto de conexão ou service=NOME); sem ela valem as\n"
        "                    variáveis PG*, PGSERVICE e ~/.pgpass. Prefira ~/.pgpass ou um serviço a\n"
        "                    uma senha aqui, que fica visível na lista de processos.\n"
        "  --empresa N       Código da empresa.\n"
        "  --data AAAA-MM-DD Data do dia de cota.\n"
        "  --de, --ate       Primeira e última data do período (planejar, transportar).\n"
        "  --operacao ID     Número da operação (desfazer).\n"
        "  --help, -h        Mostra este texto.\n"
        "\n"
        "Uma barra de progresso aparece na saída de erro quando ela é um terminal; cada erro é uma\n"
        "linha nela, \"cota-quota: ...\".\n"
        "\n"
        "Situação de saída:\n"
        "  0  feito (importação gravada, avisos permitidos; com --validar: nada recusado)\n"
        "  1  linha de comando inválida\n"
        "  2  planilha ilegível ou sem nenhuma quantidade no leiaute do modo da empresa (importar),\n"
        "     ou impossível de gravar (exportar)\n"
        "  3  a planilha tem quantidades recusadas: nada foi gravado\n"
        "  4  recusado pelo banco de dados, pelos direitos do usuário ou pela situação do dia (dia\n"
        "     inexistente, bloqueado ou de campanha; usuário sem direito de alteração ou sem acesso à\n"
        "     empresa; operação inexistente ou que não pode ser desfeita): nada foi gravado\n"
        "  5  faltou memória: nada foi gravado\n");
}

} // namespace cli
