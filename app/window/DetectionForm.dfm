object DetectionForm: TDetectionForm
  Left = 0
  Top = 0
  BorderIcons = [biSystemMenu, biMinimize]
  BorderStyle = bsSingle
  Caption = 'E2PR4 Signal Simulator: Detection'
  ClientHeight = 620
  ClientWidth = 800
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  Position = poDesigned
  OnCreate = FormCreate
  PixelsPerInch = 96
  TextHeight = 13
  object SnrLabel: TLabel
    Left = 90
    Top = 14
    Width = 50
    Height = 13
    Caption = 'SNR (dB):'
  end
  object NoiseLabel: TLabel
    Left = 240
    Top = 14
    Width = 60
    Height = 13
    Caption = 'Noise: on'
  end
  object SentLabel: TLabel
    Left = 8
    Top = 267
    Width = 30
    Height = 13
    Caption = 'Sent'
  end
  object ViterbiLabel: TLabel
    Left = 8
    Top = 285
    Width = 30
    Height = 13
    Caption = 'Viterbi'
  end
  object ThresholdLabel: TLabel
    Left = 8
    Top = 303
    Width = 50
    Height = 13
    Caption = 'Threshold'
  end
  object TrellisLabel: TLabel
    Left = 8
    Top = 339
    Width = 50
    Height = 13
    Caption = 'Trellis'
  end
  object CountsLabel: TLabel
    Left = 8
    Top = 594
    Width = 100
    Height = 13
    Caption = 'No run yet: C or space makes one'
  end
  object SnrEdit: TSpinEdit
    Left = 150
    Top = 8
    Width = 70
    Height = 24
    MinValue = 0
    MaxValue = 30
    Value = 12
    TabOrder = 0
    OnChange = SnrEditChange
  end
  object xmg: TXImage3
    Left = 90
    Top = 40
    Width = 600
    Height = 540
  end
end
